// A headless battle presentation for the tests: a data folder with a small actor table and
// puppet definitions, a core with a 3D layer (camera only), a 10x10 floor and the facade. Puppet
// bodies record what they were asked to play.
#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <map>
#include <memory>
#include <string>

#include "framework/core.h"
#include "framework/frame.h"
#include "framework/layer3d.h"
#include "presentation/interface/actor.h"
#include "presentation/interface/actor_shape.h"
#include "presentation/interface/facade.h"
#include "presentation/interface/implement.h"
#include "presentation/puppet/fixed_point.h"
#include "zentlib/data/data_fixture.h"
#include "zentlib/data/tagged_writer.h"

namespace rothmel::Interface::interface_test {

// Quiet NaN compares unequal to every value, itself included, so tests for it need std::isnan and
// not ==.
inline constexpr float kNaNf = std::numeric_limits<float>::quiet_NaN();

// A body whose animations have fixed lengths and that remembers the last one it started.
class recording_body_t final : public puppet::holder_t {
public:
    // Variants are not modelled: the variant length of a name is its plain length.
    double variant_length(const puppet::name_t& name) const override { return length(name); }
    double length(const puppet::name_t& name) const override
    {
        // The lookup is case sensitive and the keys are lower case; a name without an entry has
        // length 0.0.
        const auto found = lengths.find(std::string(name.view()));
        return found != lengths.end() ? found->second : 0.0;
    }
    // The three play forms differ in their timing arguments, which are ignored here; each succeeds
    // exactly when the name has an entry in lengths.
    bool play(const puppet::name_t& name, double, bool) override { return start(name); }
    bool play_from(const puppet::name_t& name, double, double) override { return start(name); }
    bool play_counted(const puppet::name_t& name, double, double, std::int32_t) override { return start(name); }
    void stop() override { playing = false; }
    // Time does nothing to the body, so playing stays true after the animation's length has
    // passed, until stop() is called.
    void advance(double) override {}
    std::unique_ptr<puppet::locater_t> make_locater(const std::string& point,
                                                    const std::weak_ptr<puppet::implement_t>&) const override
    {
        // The locater sits at a constant (0, 3, 0) and does not follow the animation. Any other
        // point, or a body without the hand, gives null.
        return hand && point == "hand" ? std::make_unique<puppet::fixed_point_t>(D3DXVECTOR3(0.0f, 3.0f, 0.0f))
                                       : nullptr;
    }
    // Copyable when the test gives it a copy counter: every live copy holds one reference of it.
    std::unique_ptr<puppet::holder_t> clone() const override
    {
        if (!copies)
            return nullptr;
        auto copy = std::make_unique<recording_body_t>();
        copy->lengths = lengths;
        copy->animation = animation;
        // Sharing the pointer is what counts the copies: with one reference in the test and one in
        // this body use_count() is 2, a clone makes it 3, and destroying that clone brings it back
        // to 2.
        copy->copies = copies;
        return copy;
    }

    std::map<std::string, double> lengths{{"stand", 2.0}, {"run", 0.5}, {"dead", 1.0}, {"damage", 0.4}, {"freeze", 1.0}};
    std::string animation;
    std::shared_ptr<int> copies;
    bool hand = false;  // whether the body has the point "hand"

private:
    bool start(const puppet::name_t& name)
    {
        // A refused name returns before any state changes, so the previous animation and playing
        // stay as they were.
        if (!lengths.contains(std::string(name.view())))
            return false;
        playing = true;
        animation = name.view();
        return true;
    }
};

// Writes a motion as an array of steps, here a single step that is itself an array of flags and
// name. Locals are destroyed in reverse order, so step goes before steps.
inline void interface_one_step(tagged_writer_t& motion, const char* animation)
{
    auto steps = motion.begin_array();
    auto step = steps.begin_array();
    step.put_int(8);  // looping
    step.put_string(animation);
}

// Group 'S', "UNIT\CH001": the point "hand" carrying accessory slot 0; STAND, RUN, DEAD, DAMAGE and
// FREEZE looping, and ONCE.
inline test::bytes_t interface_puppet_document()
{
    auto root = tagged_writer_t::begin_root_object(tagged_writer_t::strings_t::interned);
    root.put_string("S");
    auto group = root.begin_object();
    group.put_string("UNIT\\CH001");
    auto unit = group.begin_object();
    unit.put_string(".l");
    {
        // The block ends the life of the points writer before the next key is put into unit; the
        // slots below do the same.
        auto points = unit.begin_array();
        points.put_string("hand");
    }
    unit.put_string(".a");
    {
        auto slots = unit.begin_array();
        slots.put_int(0);  // accessory slot 0 at the hand
    }
    for (const char* motion : {"STAND", "RUN", "DEAD", "DAMAGE", "FREEZE"}) {
        unit.put_string(motion);
        std::string animation(motion);
        // The lower-cased name must match a key of recording_body_t::lengths, so "STAND" plays
        // "stand". The cast is needed because std::tolower is undefined for negative char values.
        for (char& c : animation)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        interface_one_step(unit, animation.c_str());
    }
    // "ONCE" plays "damage" a single time: a motion with an end.
    unit.put_string("ONCE");
    {
        auto steps = unit.begin_array();
        auto step = steps.begin_array();
        // With bit 2 added to the 8 of the looping steps, the step has one more field: the count,
        // here 1, goes between the flags and the name.
        step.put_int(8 | 2);  // a name played a number of times
        step.put_int(1);
        step.put_string("damage");
    }
    test::bytes_t bytes;
    root.finish(bytes);
    return bytes;
}

// Builds an actor record with plain defaults. The six records SetUp writes all keep kind 'S' and
// sprite 1, while the puppet document defines a single unit.
inline actorinf_t interface_record(std::int32_t id, char kind = 'S', std::int32_t sprite = 1)
{
    actorinf_t record = test::blank<actorinf_t>();
    record.id = id;
    record.shape_kind = kind;
    record.sprite_number = sprite;
    record.scale = 1.0f;
    record.shadow_size = 0.0f;
    // These sizes stay NaN unless a caller overwrites them, as SetUp does for kWideRecord with
    // width 2, height 3 and two seat values of 1.
    record.width = kNaNf;
    record.height = kNaNf;
    for (float& v : record.hug_seat)
        v = kNaNf;
    return record;
}

class InterfaceFixture : public ::testing::Test {
protected:
    // Ids of the records SetUp writes into btActor; add_unit takes one of them as its record
    // argument.
    static constexpr std::int32_t kWalkerRecord = 10;
    static constexpr std::int32_t kWideRecord = 20;
    static constexpr std::int32_t kRandomRecord = 30;
    static constexpr std::int32_t kOwnMotionRecord = 40;
    static constexpr std::int32_t kFloatingRecord = 50;
    static constexpr std::int32_t kAuraFlagsRecord = 60;

    // The data and the body maker are in place before make_implement runs, and each later object
    // is built from the one before it: core, then implement, then facade.
    void SetUp() override
    {
        folder_.write("btPuppet", interface_puppet_document());
        actorinf_t wide = interface_record(kWideRecord);
        wide.width = 2.0f;
        wide.height = 3.0f;
        wide.hug_seat[0] = 1.0f;
        wide.hug_seat[1] = 1.0f;
        actorinf_t random = interface_record(kRandomRecord);
        random.actor_flags = 0x08;
        actorinf_t own_motion = interface_record(kOwnMotionRecord);
        // Four letters are copied without a terminator; the rest of the field keeps what
        // test::blank put there.
        std::memcpy(own_motion.motion_name, "DEAD", 4);
        actorinf_t floating = interface_record(kFloatingRecord);
        floating.actor_flags = 0x04;
        actorinf_t aura_flags = interface_record(kAuraFlagsRecord);
        aura_flags.actor_flags = 0x01 | 0x20 | 0x40;
        folder_.write("btActor", test::fld1_of(std::vector<actorinf_t>{interface_record(kWalkerRecord), wide, random,
                                                                       own_motion, floating, aura_flags}));
        // The maker is reached through a function outside the fixture and captures this, so it
        // must be cleared before the fixture dies. The caller owns the body; bodies_ keeps a plain
        // pointer that dangles once the body is destroyed.
        shape_part_maker() = [this](const actorinf_t&) {
            auto body = std::make_unique<recording_body_t>();
            body->hand = bodies_have_hands_;
            bodies_.push_back(body.get());
            return body;
        };
        core_ = make_pre_shared<core::core_t>(&layer_);
        implement_ = make_implement(*core_, &layer_, floor_extent_t{10, 10});
        facade_ = std::make_unique<interface_t>(implement_);
    }
    void TearDown() override
    {
        // Releases in the reverse order of SetUp, so the fixture drops each object before the one
        // it was built from.
        facade_.reset();
        implement_.reset();
        core_.reset();
        shape_part_maker() = nullptr;
    }

    // Adds a unit standing on the cell.
    std::shared_ptr<actor_t> add_unit(unit_id_t id, std::int32_t x, std::int32_t z, std::int32_t record = kWalkerRecord,
                                      std::int32_t size = 1)
    {
        presentation::unit_view_t unit;
        unit.id = id;
        unit.cell_x = x;
        unit.cell_z = z;
        unit.actor_id = record;
        unit.size = size;
        return implement_->add_unit_actor(unit);
    }

    // One frame of running time, with the extra passes the commands ask for.
    void frame(double dt, bool running = true)
    {
        core::frame_t record;
        record.running = running;
        record.advancing = running;
        // A paused frame has zero delta but still reports the elapsed time: frame(0.1, false)
        // gives delta 0.0 and elapsed 0.1.
        record.delta = running ? dt : 0.0;
        record.elapsed = dt;
        core_->advancers.advance_all(record);
        // The flag is cleared before each pass, so another pass follows only if this one asks
        // again. Delta is zero in these passes, which keeps dt from being applied twice, and the
        // limit of 16 ends a command that keeps asking.
        for (int pass = 0; pass < 16 && core_->repeat_step; ++pass) {
            core_->repeat_step = false;
            record.delta = 0.0;
            core_->advancers.advance_all(record);
        }
        // A request left over at the limit must not cause an extra pass in the next frame.
        core_->repeat_step = false;
    }
    void frames(int count, double dt)
    {
        for (int i = 0; i < count; ++i)
            frame(dt);
    }

    D3DXVECTOR3 world(std::int32_t x, std::int32_t z) const { return implement_->floor.cell_centre(x, z); }
    static puppet::implement_t& body(const std::shared_ptr<actor_t>& actor) { return *actor->puppet.runtime; }
    recording_body_t& part(const std::shared_ptr<actor_t>& actor)
    {
        // The downcast relies on the maker installed in SetUp, which builds recording_body_t
        // parts. The actor must have a runtime and a main part, since neither pointer is checked.
        return static_cast<recording_body_t&>(*body(actor).main_part);
    }

    test::data_folder_t folder_;
    // Declared before core_, which is given its address, so the layer is destroyed after the core
    // pointer.
    core::has_3d_t layer_;
    std::shared_ptr<core::core_t> core_;
    std::shared_ptr<implement_t> implement_;
    std::unique_ptr<interface_t> facade_;
    std::vector<recording_body_t*> bodies_;
    // Read when a body is made, so a test must set it before adding the unit.
    bool bodies_have_hands_ = false;
};

}  // namespace rothmel::Interface::interface_test
