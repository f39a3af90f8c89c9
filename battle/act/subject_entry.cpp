/*
 * Builds the playback's per-unit entries from three kinds of source, a target, a crash record or
 * the acting unit, by copying the fields a down needs.
 */
#include "battle/act/subject_entry.h"

namespace rothmel::battle::act {

// record is a plain pointer that owns nothing, so the source has to outlive the entry.
subject_entry_t::subject_entry_t(const unit_t& source)
    : record(&source),
      unit(source.unit),
      sub_id(source.sub_id),
      row(source.row),
      cells(source.cells2),
      flags(source.flags),
      down_mark(source.down_mark),
      down_text(source.down_text),
      down_later(source.down_later)
{
}

subject_entry_t::subject_entry_t(const subject_t& subject, bool linked_flag) : subject_entry_t(static_cast<const unit_t&>(subject))
{
    linked = linked_flag || subject.crash != nullptr || subject.pileups != nullptr;
}

subject_entry_t subject_entry_t::of_crash(const crash_t& crash)
{
    // Starting from the defaults leaves record null, down_later 0 and captor empty.
    subject_entry_t entry;
    entry.unit = crash.unit;
    entry.sub_id = crash.sub_id;
    entry.row = crash.row;
    entry.cells = crash.to_cells;
    entry.flags = crash.flags;
    entry.down_mark = crash.down_mark;
    entry.down_text = crash.down_text;
    entry.linked = 1;
    return entry;
}

subject_entry_t subject_entry_t::of_user(const user_t& user)
{
    // This constructor leaves linked at 0.
    subject_entry_t entry(static_cast<const unit_t&>(user));
    entry.captor = user.captor;
    return entry;
}

}  // namespace rothmel::battle::act
