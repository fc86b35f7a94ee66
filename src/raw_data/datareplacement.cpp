#include "datareplacement.h"

#include "model/storenames.h"
#include "store/bytebuffer.h"
#include "store/storemanager.h"
#include "store/valuecodec.h"

#include <map>
#include <vector>

namespace {
// A stored meeting as far as its reminders go: the id they were scheduled
// under and the record's encoded bytes, to tell an unchanged record apart.
struct MeetingState {
    StoreKey key;
    QString id;
    QByteArray bytes;
};

std::vector<MeetingState> meetingStates(StoreManager& stores) {
    std::vector<MeetingState> out;
    for (const auto& [key, value] : stores.open(storenames::MeetingItems).entries()) {
        // The meetings screen schedules under the record's "id" member.
        const Value id = value.mapValue(QStringLiteral("id"));
        if (!id.isText() || id.toText().isEmpty()) continue;
        ByteBuffer buffer;
        ValueWriter(buffer, stores.registry()).writeValue(value);
        out.push_back({key, id.toText(), QByteArray(buffer.data(), qsizetype(buffer.size()))});
    }
    return out;
}

void cancelRemovedReminders(StoreManager& stores, const std::vector<MeetingState>& before, const ReminderLinks& links) {
    if (!links.cancelMeetingReminder || before.empty()) return;
    std::map<StoreKey, QByteArray> after;
    try {
        for (MeetingState& s : meetingStates(stores)) after.emplace(s.key, std::move(s.bytes));
    } catch (const std::exception&) {
        // Unreadable now: treat every meeting as gone rather than leave
        // reminders of meetings that may no longer exist.
        after.clear();
    }
    for (const MeetingState& s : before) {
        const auto it = after.find(s.key);
        if (it != after.end() && it->second == s.bytes) continue;  // still there, unchanged
        links.cancelMeetingReminder(s.id);
    }
}

void meetingsChanged(const ReminderLinks& links) {
    // A restored meeting ahead must start the in-app reminders; a wiped one
    // must not keep their timer running.
    if (links.meetingsChanged) links.meetingsChanged();
}
}  // namespace

bool replaceStoredData(StoreManager& stores, const std::function<bool()>& change, const ReminderLinks& links) {
    const std::vector<MeetingState> before = meetingStates(stores);
    bool changed = false;
    try {
        changed = change();
    } catch (...) {
        cancelRemovedReminders(stores, before, links);
        meetingsChanged(links);
        throw;
    }
    cancelRemovedReminders(stores, before, links);
    meetingsChanged(links);
    return changed;
}
