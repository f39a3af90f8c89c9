// Motion documents written as JSON for the tests, and a probe part kind that records what it read
// from its entry and every prepare and body call it gets.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/json.h"
#include "battle/act/motion.h"
#include "battle/act/motion_table.h"
#include "battle/act/part_factory.h"
#include "tools/datatool/value_commands.h"
#include "zentlib/data/document.h"

namespace rothmel::battle::act::motion_test {

inline std::vector<std::uint8_t> motion_json_bytes(const std::string& json)
{
    picojson::value source;
    const std::string error = picojson::parse(source, json);
    EXPECT_EQ("", error) << json;
    return datatool::build_value_document(source);
}

// A parsed document with the buffer its scalars point into.
struct motion_document_t {
    explicit motion_document_t(const std::string& json) : bytes(motion_json_bytes(json))
    {
        const std::uint8_t* cursor = bytes.data();
        parse_tagged_document(root, cursor, bytes.data() + bytes.size(), false);
    }
    std::vector<std::uint8_t> bytes;
    document_value_t root;
};

struct probe_call_t {
    std::string label;
    std::string what;  // "prepare" or "body"
    double time = 0.0;
    driver::node_t* track_a = nullptr;
    driver::node_t* track_b = nullptr;
};
using probe_log_t = std::vector<probe_call_t>;

// Answers: bit 0 needs_prepare, bit 1 marks_damage, bit 2 marks_exclusive.
inline constexpr std::int32_t kProbePrepares = 1;
inline constexpr std::int32_t kProbeDamages = 2;
inline constexpr std::int32_t kProbeExclusive = 4;

// Parameters: answers (int 0), label (text), the latest time its prepare raises the clock to
// (double NaN: none).
class probe_part_t final : public part_t {
public:
    probe_part_t(part_params_t& params, std::shared_ptr<probe_log_t> log)
        : answers(params.next_int(0)),
          label(params.next_text().view()),
          raise_latest(params.next_double(std::numeric_limits<double>::quiet_NaN())),
          flags(params.flags()),
          log_(std::move(log))
    {
    }

    bool needs_prepare() const override { return (answers & kProbePrepares) != 0; }
    bool marks_damage() const override { return (answers & kProbeDamages) != 0; }
    bool marks_exclusive() const override { return (answers & kProbeExclusive) != 0; }
    void prepare(play_context_t&, action_t*, double time, motion_clock_t& clock) const override
    {
        log_->push_back({label, "prepare", time});
        if (!std::isnan(raise_latest))
            clock.anchor_400 = raise_latest;
    }
    void body(part_drivers_t& drivers, play_context_t&, action_t*, double time, motion_clock_t&, const motion_t&,
              bool) const override
    {
        log_->push_back({label, "body", time, drivers.track_a.get(), drivers.track_b.get()});
    }

    const std::int32_t answers;
    const std::string label;
    const double raise_latest;
    const std::uint32_t flags;

private:
    std::shared_ptr<probe_log_t> log_;
};

// Kind 2 makes probes (any kind of the table would do).
inline constexpr std::uint32_t kProbeKind = 2;

inline part_kinds_t probe_kinds(const std::shared_ptr<probe_log_t>& log)
{
    part_kinds_t kinds;
    kinds.add(kProbeKind, [log](part_params_t& params) { return std::make_shared<probe_part_t>(params, log); });
    return kinds;
}

inline const probe_part_t& probe_at(const part_schedule_t& schedule, std::int32_t mode, double time,
                                    std::size_t index = 0)
{
    return static_cast<const probe_part_t&>(*schedule.at(mode).at(time).at(index));
}

}  // namespace rothmel::battle::act::motion_test
