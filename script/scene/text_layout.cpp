// Line placement of message text.
#include "script/scene/text_layout.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <unordered_map>

#include "graphics/text/text_markup.h"
#include "platform/graphemes.h"
#include "script/scene/message_tags.h"

namespace {

// One segment of a line: a cluster, a brace group or a tag.
struct LineSegment {
    MessagePiece piece;
    bool attached = false;  // kept on one line with the segment before it
    bool mayHang = false;   // may pass the right limit up to the hanging limit
};

// Judges a cluster by its base character, so a letter followed by combining marks still counts as
// a letter. The range holds offsets into the page's text, with an exclusive end.
char32_t FirstCodePoint(std::u16string_view text, const GRAPHEME::SEGMENT& range)
{
    return GRAPHEME::GraphemeBaseCodePoint(text.data() + range.start, range.end - range.start).codePoint;
}

bool IsLetter(char32_t c)
{
    return rothmel::platform::IcuCharClasses().isalpha(c);
}

bool IsDigit(char32_t c)
{
    return c >= U'0' && c <= U'9';
}

// Gathers pieces in segments_ and cuts them into lines at a line break or at Finish. y_, time_ and
// colour_ run on from line to line, so pieces must come in text order. The object keeps references
// to the caller's input, rules, frame and width functions, which must outlive it.
class line_layout_t {
public:
    line_layout_t(const TextLayoutInput& input, const TextLayoutRules& rules, const TextLayoutFrame& frame,
                  const text_width_t& width, const text_width_t& rubyWidth)
        : input_(input), text_(input.text), rules_(rules), frame_(frame), width_(width), rubyWidth_(rubyWidth),
          colour_(input.baseColour), time_(input.startTime)
    {
        y_ = frame.y0;
        // One segment and at most one typed piece per character of the page.
        segments_.reserve(text_.size());
        if (Typing())
            result_.pieces.reserve(text_.size());
    }

    void Add(const MessagePiece& piece)
    {
        if (piece.kind == MessagePiece::Kind::lineBreak) {
            // Flush moves down once for each line it draws, so with nothing gathered the break has
            // to move down itself. For A, break, break, B the first break draws A at y0, the
            // second only advances, and B lands at y0 + 2 * lineAdvance.
            if (segments_.empty())
                NewLine();
            Flush();
            return;
        }
        LineSegment segment{piece, false, false};
        if (piece.kind == MessagePiece::Kind::text)
            Mark(segment);
        segments_.push_back(segment);
    }

    TextLayoutResult Finish()
    {
        // The last line may have no break after it and still be waiting in segments_. The result
        // is then moved out, so the object is spent after this call.
        Flush();
        result_.endTime = time_;
        return std::move(result_);
    }

private:
    // Must run before the segment is pushed, while segments_.back() is still its predecessor.
    void Mark(LineSegment& segment) const
    {
        const std::u16string_view cluster = Slice(segment.piece.range);
        const bool noStart = rules_.lineStartRule &&
                             cluster.find_first_of(rules_.noLineStart) != std::u16string_view::npos;
        // Comes first so that such a character is held even after a tag or a group, where the
        // tests below give up.
        if (noStart) {
            segment.attached = segment.mayHang = true;
            return;
        }
        if (segments_.empty() || segments_.back().piece.kind != MessagePiece::Kind::text)
            return;
        const char32_t previous = FirstCodePoint(text_, segments_.back().piece.range);
        const char32_t current = FirstCodePoint(text_, segment.piece.range);
        // With the word rule, "ab cd" attaches b to a and the space to b, but not c to the space,
        // so a break can fall before c. Without it only neighbouring digits hold together, which
        // keeps a number such as 12 whole.
        if (rules_.wordDivider)
            segment.attached = IsLetter(previous) && (IsLetter(current) || cluster == u" ");
        else
            segment.attached = IsDigit(previous) && IsDigit(current);
    }

    // A text is measured once a page: the line drawn measures the runs that line fitting
    // measured, and a long page says the same words many times.
    std::int32_t Width(const GRAPHEME::SEGMENT& range) const
    {
        // The key is the text itself, not its place, so equal words share one measure. The views
        // point into the page's text, which must stay unchanged while the layout lives.
        const auto [at, added] = widths_.try_emplace(Slice(range), 0);
        if (added)
            at->second = width_(range);
        return at->second;
    }

    std::int32_t RubyWidth(const GRAPHEME::SEGMENT& range) const
    {
        const auto [at, added] = rubyWidths_.try_emplace(Slice(range), 0);
        if (added)
            at->second = rubyWidth_(range);
        return at->second;
    }

    // A typed character is drawn alone, so it advances by its own width.
    std::int32_t ClusterWidth(const GRAPHEME::SEGMENT& range) const { return Width(range); }

    std::u16string_view Slice(const GRAPHEME::SEGMENT& range) const
    {
        return text_.substr(static_cast<std::size_t>(range.start), static_cast<std::size_t>(range.end - range.start));
    }

    // Whether segment i is drawn in one run with the segment before it: touching ranges, no
    // reading, equal attachment.
    bool JoinsRun(std::size_t i) const
    {
        // Needs i of at least 1. The attachment test also splits words: "ab cd" under the word
        // rule gives the runs "a", "b ", "c" and "d", while unattached characters side by side
        // form one run.
        const LineSegment& before = segments_[i - 1];
        const LineSegment& next = segments_[i];
        return !before.piece.hasReading && !next.piece.hasReading && before.piece.range.end == next.piece.range.start &&
               before.attached == next.attached;
    }

    // The end of the run that begins at segment first, before count.
    std::size_t RunEnd(std::size_t first, std::size_t count) const
    {
        std::size_t last = first + 1;
        while (last < count && JoinsRun(last))
            ++last;
        return last;
    }

    GRAPHEME::SEGMENT RunRange(std::size_t first, std::size_t last) const
    {
        // Spanning from the first start to the last end is right only because the segments of a
        // run touch.
        return {segments_[first].piece.range.start, segments_[last - 1].piece.range.end};
    }

    // Where the line that begins at segment `begin` ends: at the last break point whose line fits
    // (a line of at least two segments breaks before a segment that is not attached), else at the
    // first break point, the line overflowing. One walk from the line's start: the runs it passes
    // are measured once, and only the run cut by a break point is measured again.
    std::size_t FittingEnd(std::size_t begin) const
    {
        const std::size_t size = segments_.size();
        const std::int32_t widest = std::max(frame_.rightLimit, frame_.hangLimit);
        std::size_t fitting = 0;
        std::size_t first = 0;
        std::int32_t passed = 0;  // the runs before runStart
        std::size_t runStart = begin;
        for (std::size_t end = begin + 1; end <= size; ++end) {
            // Done before the skip below, since runs must also be summed at ends where no break is
            // allowed. Once a run closes, runStart equals end and no cut run is left to measure.
            if (end == size || !JoinsRun(end)) {
                passed += Width(RunRange(runStart, end));
                runStart = end;
            }
            // The end of the segments always counts as a break point, so first is set by then and
            // the result lies past begin, which keeps Flush moving.
            if (end < size && (end - begin < 2 || segments_[end].attached))
                continue;
            const std::int32_t right = frame_.x0 + passed + (runStart < end ? Width(RunRange(runStart, end)) : 0);
            if (first == 0)
                first = end;
            // A line between the two limits does not end the search: with limits 100 and 115, one
            // ending at 104 on a plain character is passed over, yet its continuation to 112 on a
            // hanging mark fits. Past the wider limit the walk stops.
            if (right <= (segments_[end - 1].mayHang ? frame_.hangLimit : frame_.rightLimit))
                fitting = end;
            else if (right > widest)
                break;
        }
        return fitting != 0 ? fitting : first;
    }

    void Flush()
    {
        for (std::size_t begin = 0; begin < segments_.size();) {
            const std::size_t end = FittingEnd(begin);
            DrawLine(begin, end);
            begin = end;
            NewLine();
        }
        // Add recognises a blank line by this being empty, and Mark must not tie the next text to
        // the line before the break.
        segments_.clear();
    }

    void NewLine()
    {
        y_ += frame_.lineAdvance;
        ++result_.lines;
    }

    void DrawLine(std::size_t begin, std::size_t end)
    {
        std::int32_t x = frame_.x0;
        for (std::size_t first = begin; first < end;) {
            // Bounded by the line's end, not by the segment count, so a run cut by the break is
            // measured and drawn only up to it.
            const std::size_t last = RunEnd(first, end);
            const GRAPHEME::SEGMENT range = RunRange(first, last);
            const std::int32_t runWidth = Width(range);
            if (segments_[first].piece.hasReading || segments_[first].piece.kind == MessagePiece::Kind::group)
                DrawGroup(x, segments_[first].piece, runWidth);
            else
                DrawRun(x, first, last, range);
            x += runWidth;
            first = last;
        }
    }

    bool Typing() const { return input_.delay > 0; }

    void Queue(std::int32_t x, const GRAPHEME::SEGMENT& range, bool ruby, double time)
    {
        result_.pieces.push_back(TypedPiece{time, x, ruby ? y_ + frame_.rubyOffset : y_, range, colour_, ruby});
    }

    void DrawRun(std::int32_t x, std::size_t first, std::size_t last, const GRAPHEME::SEGMENT& range)
    {
        for (std::size_t i = first; i < last; ++i)
            if (segments_[i].piece.kind == MessagePiece::Kind::text)
                ++result_.characters;
        if (!Typing()) {
            result_.runs.push_back(LaidRun{x, y_, range});
            return;
        }
        for (std::size_t i = first; i < last; ++i) {
            const MessagePiece& piece = segments_[i].piece;
            if (piece.kind == MessagePiece::Kind::colourTag) {
                // The new colour stays in colour_ for later runs and lines, until another colour
                // tag.
                colour_ = ParseColorTag(input_.baseColour, input_.optionWord, text_.data() + piece.content.start,
                                        text_.data() + piece.content.end);
            } else if (piece.kind == MessagePiece::Kind::text) {
                // With a start time of 1.0 and a delay of 0.05 the third character gets 1.10; tags
                // leave the clock alone.
                Queue(x, piece.range, false, time_);
                time_ += input_.delay;
            }
            // A tag takes the room its measure gives it (an inline icon), a colour none.
            x += ClusterWidth(piece.range);
        }
    }

    void DrawGroup(std::int32_t x, const MessagePiece& group, std::int32_t baseWidth)
    {
        // Kept before the loop moves time_, so that the reading appears along with the first base
        // character.
        const double groupTime = time_;
        std::vector<GRAPHEME::SEGMENT> clusters;
        const auto collect = [&](const GRAPHEME::SEGMENT& s) {
            clusters.push_back(s);
            return true;
        };
        GRAPHEME::SegmentGraphemes(text_.data() + group.range.start, group.range.end - group.range.start, collect);
        result_.characters += static_cast<std::int32_t>(clusters.size());
        if (!Typing()) {
            result_.runs.push_back(LaidRun{x, y_, group.range});
        } else {
            std::int32_t cx = x;
            for (const GRAPHEME::SEGMENT& c : clusters) {
                const GRAPHEME::SEGMENT cluster{group.range.start + c.start, group.range.start + c.end};
                Queue(cx, cluster, false, time_);
                cx += ClusterWidth(cluster);
                time_ += input_.delay;
            }
        }
        if (group.hasReading)
            PlaceReading(x, group.reading, baseWidth, groupTime);
    }

    void PlaceReading(std::int32_t x, const GRAPHEME::SEGMENT& reading, std::int32_t baseWidth, double time)
    {
        std::vector<GRAPHEME::SEGMENT> clusters;
        GRAPHEME::SegmentGraphemes(text_.data() + reading.start, reading.end - reading.start,
                                   [&](const GRAPHEME::SEGMENT& s) {
                                       clusters.push_back({reading.start + s.start, reading.start + s.end});
                                       return true;
                                   });
        const std::int32_t readingWidth = RubyWidth(reading);
        const std::int32_t n = static_cast<std::int32_t>(clusters.size());
        // A narrower reading is spread with equal gaps before, between and after: base 60 and a
        // reading of 30 in two clusters of 15 give a gap of 10, and the clusters start at x + 10
        // and x + 35. The + 1 also keeps the divisor above zero for an empty reading.
        const std::int32_t gap = baseWidth > readingWidth ? (baseWidth - readingWidth) / (n + 1) : 0;
        // A wider reading is centred and sticks out on both sides: base 20 and reading 30 start it
        // at x - 5.
        std::int32_t cx = x + static_cast<std::int32_t>(std::min(0, baseWidth - readingWidth) * 0.5) + gap;
        for (const GRAPHEME::SEGMENT& cluster : clusters) {
            if (Typing())
                Queue(cx, cluster, true, time);
            else
                result_.ruby.push_back(LaidRuby{cx, y_ + frame_.rubyOffset, cluster});
            cx += RubyWidth(cluster) + gap;
        }
    }

    const TextLayoutInput& input_;
    std::u16string_view text_;
    const TextLayoutRules& rules_;
    const TextLayoutFrame& frame_;
    const text_width_t& width_;
    const text_width_t& rubyWidth_;
    std::vector<LineSegment> segments_;
    mutable std::unordered_map<std::u16string_view, std::int32_t> widths_;
    mutable std::unordered_map<std::u16string_view, std::int32_t> rubyWidths_;
    TextLayoutResult result_;
    D3DCOLOR colour_;
    double time_;
    std::int32_t y_ = 0;
};

}  // namespace

TextLayoutFrame MakeTextLayoutFrame(std::int32_t x0, std::int32_t y0, std::int32_t fontSize, std::int32_t fontHeight,
                                    std::int32_t columns, std::int32_t descriptionHeight)
{
    const auto h = static_cast<std::int32_t>(fontSize * 1.1);
    const auto g = static_cast<std::int32_t>(fontSize * -1.1);
    const std::int32_t lineHeight = fontHeight != 0 ? fontHeight : h;
    std::int32_t perLine = columns + 2;
    // A font of another height gets a different number of columns so that the line stays about as
    // wide: 22 columns at h = 22 become 16 at height 30, or 480 instead of 484.
    if (fontHeight != h && fontHeight != 0)
        perLine = perLine * h / lineHeight;
    TextLayoutFrame frame;
    frame.x0 = x0;
    frame.y0 = y0;
    frame.rightLimit = x0 + perLine * lineHeight;
    frame.hangLimit = frame.rightLimit + lineHeight * 150 / 100;
    // g is negative, so taking away 1.45 * g adds to the advance: g = -22 gives descriptionHeight
    // - 22 + 31.
    frame.lineAdvance = descriptionHeight + g - static_cast<std::int32_t>(1.45 * g);
    const auto root = static_cast<std::int32_t>(std::pow(static_cast<double>(4 * h / 9), 0.001) * 12483.65);
    // With h = 22 and g = -22 the middle terms cancel and root is 12511, which puts the reading 11
    // above its line. The divisions are integer ones, so regrouping the terms can shift the
    // result.
    frame.rubyOffset = 12500 + (-4 * h / 9 - 4 * g / 9) - root;
    return frame;
}

double TypewriterDelay(std::int32_t textSpeed, double overrideSeconds)
{
    static constexpr double kDelays[13] = {0.115, 0.095, 0.08, 0.065, 0.05,   0.04, 0.03,
                                           0.02,  0.015, 0.01, 0.005, 0.0025, 0};
    // Zero is a valid override, so only a negative value falls through to the table. Speed 12
    // yields 0, and with that as the input's delay LayoutText makes runs instead of timed pieces.
    if (overrideSeconds >= 0)
        return overrideSeconds;
    return kDelays[std::clamp(textSpeed, 0, 12)];
}

TextLayoutResult LayoutText(const TextLayoutInput& input, const TextLayoutRules& rules, const TextLayoutFrame& frame,
                            const text_width_t& width, const text_width_t& rubyWidth)
{
    line_layout_t layout(input, rules, frame, width, rubyWidth);
    WalkMessageText(input.text, input.optionWord, input.useRuby, [&](const MessagePiece& p) { layout.Add(p); });
    return layout.Finish();
}
