/*
 * Keeps views, tour groups and tours in three lists that mirror one JSON file. open() fills the
 * lists, each successful change writes all of them back through save(), and close() empties them,
 * so a lookup on a closed store simply finds nothing. A tour belongs to a group through nGroupID:
 * adding or editing a tour checks that the group exists, and removing a group takes its tours
 * along. Each list has a cursor for its walk, which the first...() call must start before
 * next...() gives anything.
 */
#include "viewstore.h"

#include "jsonstore.h"
#include "localtext.h"
#include "results.h"

#include <QJsonArray>
#include <QJsonObject>
#include <cstring>

namespace KestrinSim {

namespace {

using JsonStore::recordFromJson;
using JsonStore::recordToJson;

// N is deduced from the array type, so the size passed on is that of the record's own name field;
// a plain pointer would not compile here.
template <std::size_t N>
QByteArray nameOf(const char (&field)[N])
{
    return LocalText::readFieldBytes(field, qsizetype(N));
}

} // namespace

// Loads the three lists in turn. An entry that cannot be converted is skipped and marks the file
// damaged, while the entries around it are kept. The damage check has to stay after all three
// loops, because each of them can be the one that finds the damage.
bool ViewStore::open(const QString &file)
{
    close();
    const QJsonObject root = m_file.open(file);
    const auto unusable = [this] { m_file.markDamaged(QStringLiteral("unusable entry")); };
    for (const QJsonValue &v : m_file.array(root, QLatin1String("views"))) {
        tagKestrin_ViewProjectInfo view{};
        if (!recordFromJson(v, &view)) {
            unusable();
            continue;
        }
        m_views << view;
        m_nextViewId = qMax(m_nextViewId, view.id + 1);
    }
    for (const QJsonValue &v : m_file.array(root, QLatin1String("tourGroups"))) {
        Kestrin_TourGroupInfo g{};
        if (!recordFromJson(v, &g)) {
            unusable();
            continue;
        }
        m_groups << g;
    }
    for (const QJsonValue &v : m_file.array(root, QLatin1String("tours"))) {
        tagKestrin_ProjectInfo t{};
        if (!recordFromJson(v, &t)) {
            unusable();
            continue;
        }
        m_tours << t;
    }
    // The counter ends at the larger of the stored floor and one past the highest view id read.
    // Views 3 and 7 with a floor of 12 give 12, so ids 8 to 11 are not handed out.
    m_nextViewId = qMax(m_nextViewId, m_file.idFloor(QStringLiteral("nextViewId")));
    // What could be read is written at once: the damaged file is aside now.
    if (m_file.damaged())
        save();
    return m_file.damaged();
}

// open() calls this first: without it a second open would add its entries to the lists of the
// previous file and go on from the old id counter.
void ViewStore::close()
{
    m_file.close();
    m_views.clear();
    m_groups.clear();
    m_tours.clear();
    m_nextViewId = 1;
    m_viewCursor = m_groupCursor = m_tourCursor = -1;
}

// Writes all three lists each time, not only the changed one, because the root object built here
// is the whole content handed to the file.
bool ViewStore::save() const
{
    if (!m_file.isOpen())
        return false;
    QJsonArray views, groups, tours;
    for (const auto &v : m_views)
        views.append(recordToJson(v));
    for (const auto &g : m_groups)
        groups.append(recordToJson(g));
    for (const auto &t : m_tours)
        tours.append(recordToJson(t));
    return m_file.save(QJsonObject{{QLatin1String("views"), views},
                                               {QLatin1String("tourGroups"), groups},
                                               {QLatin1String("tours"), tours}});
}

// ---- views

bool ViewStore::viewNameExists(const QByteArray &name) const
{
    for (const auto &v : m_views)
        if (nameOf(v.name) == name)
            return true;
    return false;
}

// An empty name is accepted here, unlike for groups and tours, but only once: a second empty name
// matches the first and gives kNameExists. The id in the record passed in is overwritten. The
// raised floor is handed to the file before save().
int ViewStore::addView(tagKestrin_ViewProjectInfo view)
{
    if (!isOpen())
        return Result::UserNotExist;
    if (viewNameExists(nameOf(view.name)))
        return kNameExists;
    view.id = m_nextViewId++;
    m_file.keepIdFloor(QStringLiteral("nextViewId"), m_nextViewId);
    m_views << view;
    save();
    return view.id;
}

// The pointer leads into the list itself, so it must not be kept across a call that adds or
// removes views or closes the store.
const tagKestrin_ViewProjectInfo *ViewStore::view(int id) const
{
    for (const auto &v : m_views)
        if (v.id == id)
            return &v;
    return nullptr;
}

// `removed` is written only when the id is found; on false it holds what the caller put there.
bool ViewStore::removeView(int id, tagKestrin_ViewProjectInfo *removed)
{
    for (qsizetype i = 0; i < m_views.size(); ++i) {
        if (m_views.at(i).id != id)
            continue;
        *removed = m_views.takeAt(i);
        if (m_viewCursor >= i)
            --m_viewCursor;
        save();
        return true;
    }
    return false;
}

const tagKestrin_ViewProjectInfo *ViewStore::firstView()
{
    m_viewCursor = 0;
    return m_views.isEmpty() ? nullptr : &m_views.first();
}

const tagKestrin_ViewProjectInfo *ViewStore::nextView()
{
    // The test for a negative cursor comes first and skips the increment, so a walk that was not
    // started stays unstarted however often this is called.
    if (m_viewCursor < 0 || ++m_viewCursor >= m_views.size())
        return nullptr;
    return &m_views.at(m_viewCursor);
}

// ---- tour groups

int ViewStore::groupPosition(int id) const
{
    // The position is not the id: once group 0 of the groups 0, 1 and 2 is removed, group 2 stands
    // at position 1.
    for (qsizetype i = 0; i < m_groups.size(); ++i)
        if (m_groups.at(i).ID == id)
            return int(i);
    return -1;
}

// Refuses an empty name and one that another group has. The id is written into the caller's record
// only after these checks. With groups 0, 1 and 4 the new one gets 5; if 4 is removed first it
// gets 2, so unlike view ids, the highest group ids can come back.
int ViewStore::appendGroup(Kestrin_TourGroupInfo *group)
{
    if (!isOpen())
        return Result::UserNotExist;
    const QByteArray name = nameOf(group->name);
    if (name.isEmpty())
        return Result::InvalidParam;
    for (const auto &g : m_groups)
        if (nameOf(g.name) == name)
            return kNameExists;
    // Ids count from 0: one past the largest one in use.
    int next = 0;
    for (const auto &g : m_groups)
        next = qMax(next, int(g.ID) + 1);
    group->ID = next;
    m_groups << *group;
    save();
    return Result::Success;
}

// Taking the tours along also matters because appendGroup can give the same id again: tours left
// behind would then turn up in the new group. They are removed from the back, so that a removal
// does not shift the positions still to be checked. Both walks end here and must be started again.
int ViewStore::removeGroup(int id)
{
    const int at = groupPosition(id);
    if (at < 0)
        return Result::InvalidParam;
    m_groups.removeAt(at);
    // Its tours go with it: no tour may point at a group that is gone.
    for (qsizetype i = m_tours.size() - 1; i >= 0; --i)
        if (m_tours.at(i).nGroupID == id)
            m_tours.removeAt(i);
    m_groupCursor = m_tourCursor = -1;
    save();
    return Result::Success;
}

int ViewStore::group(int id, Kestrin_TourGroupInfo *out) const
{
    const int at = groupPosition(id);
    if (at < 0)
        return Result::InvalidParam;
    *out = m_groups.at(at);
    return Result::Success;
}

// Only the name is taken from `group`; its ID and other fields are ignored. The group's own
// position is left out of the name check, so saving it under its present name succeeds.
int ViewStore::editGroup(int id, const Kestrin_TourGroupInfo &group)
{
    const int at = groupPosition(id);
    if (at < 0)
        return Result::InvalidParam;
    const QByteArray name = nameOf(group.name);
    if (name.isEmpty())
        return Result::InvalidParam;
    for (qsizetype i = 0; i < m_groups.size(); ++i)
        if (i != at && nameOf(m_groups.at(i).name) == name)
            return kNameExists;
    std::memcpy(m_groups[at].name, group.name, sizeof group.name);
    save();
    return Result::Success;
}

const Kestrin_TourGroupInfo *ViewStore::firstGroup()
{
    m_groupCursor = 0;
    return m_groups.isEmpty() ? nullptr : &m_groups.first();
}

const Kestrin_TourGroupInfo *ViewStore::nextGroup()
{
    if (m_groupCursor < 0 || ++m_groupCursor >= m_groups.size())
        return nullptr;
    return &m_groups.at(m_groupCursor);
}

bool ViewStore::groupExists(int id) const
{
    for (const auto &g : m_groups)
        if (g.ID == id)
            return true;
    return false;
}

// ---- tours

int ViewStore::tourCount(int groupId) const
{
    int n = 0;
    for (const auto &t : m_tours)
        n += t.nGroupID == groupId ? 1 : 0;
    return n;
}

int ViewStore::tourPosition(int id) const
{
    for (qsizetype i = 0; i < m_tours.size(); ++i)
        if (m_tours.at(i).id == id)
            return int(i);
    return -1;
}

// Names are unique within a group only, so two groups may each have a tour of the same name.
// `exceptIndex` is a position in the list, not a tour id; -1 matches no position and so checks
// against every tour.
bool ViewStore::tourNameTaken(const tagKestrin_ProjectInfo &tour, int exceptIndex) const
{
    const QByteArray name = nameOf(tour.name);
    for (qsizetype i = 0; i < m_tours.size(); ++i)
        if (i != exceptIndex && m_tours.at(i).nGroupID == tour.nGroupID && nameOf(m_tours.at(i).name) == name)
            return true;
    return false;
}

// The checks run from the record itself to its group to its name, and the first that fails decides
// the answer. A window mode outside 1 to 64 is refused. With tours 2 and 5 the new one gets id 6.
int ViewStore::appendTour(tagKestrin_ProjectInfo *tour)
{
    if (!isOpen())
        return Result::UserNotExist;
    if (nameOf(tour->name).isEmpty() || tour->nWindowMode < 1 || tour->nWindowMode > 64)
        return Result::InvalidParam;
    if (!groupExists(tour->nGroupID))
        return Result::GroupNotExist;
    if (tourNameTaken(*tour, -1))
        return kNameExists;
    // Ids count from 1: one past the largest one in use.
    int next = 1;
    for (const auto &t : m_tours)
        next = qMax(next, t.id + 1);
    tour->id = next;
    m_tours << *tour;
    save();
    return Result::Success;
}

int ViewStore::removeTour(int id)
{
    const int at = tourPosition(id);
    if (at < 0)
        return Result::InvalidParam;
    m_tours.removeAt(at);
    m_tourCursor = -1;
    save();
    return Result::Success;
}

int ViewStore::tour(int id, tagKestrin_ProjectInfo *out) const
{
    const int at = tourPosition(id);
    if (at < 0)
        return Result::InvalidParam;
    *out = m_tours.at(at);
    return Result::Success;
}

// Replaces the whole record in its place in the list. This can move the tour to another group, so
// the name is checked against the tours of the new nGroupID.
int ViewStore::editTour(int id, const tagKestrin_ProjectInfo &tour)
{
    const int at = tourPosition(id);
    if (at < 0)
        return Result::InvalidParam;
    if (nameOf(tour.name).isEmpty() || tour.nWindowMode < 1 || tour.nWindowMode > 64)
        return Result::InvalidParam;
    if (!groupExists(tour.nGroupID))
        return Result::GroupNotExist;
    if (tourNameTaken(tour, at))
        return kNameExists;
    m_tours[at] = tour;
    // The record passed in may carry any id; the tour must stay reachable under the one it had.
    m_tours[at].id = id;
    save();
    return Result::Success;
}

const tagKestrin_ProjectInfo *ViewStore::firstTour()
{
    m_tourCursor = 0;
    return m_tours.isEmpty() ? nullptr : &m_tours.first();
}

const tagKestrin_ProjectInfo *ViewStore::nextTour()
{
    if (m_tourCursor < 0 || ++m_tourCursor >= m_tours.size())
        return nullptr;
    return &m_tours.at(m_tourCursor);
}

// Any negative group id gives all tours. The result is a copy, so the caller may change the store
// while going through it.
QList<tagKestrin_ProjectInfo> ViewStore::toursOf(int groupId) const
{
    QList<tagKestrin_ProjectInfo> out;
    for (const auto &t : m_tours)
        if (groupId < 0 || t.nGroupID == groupId)
            out << t;
    return out;
}

} // namespace KestrinSim
