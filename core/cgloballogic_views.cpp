// View projects and tours: pass-throughs to the library's stores, signals
// for the lists that show them, and the save/call rows of views.
#include "cgloballogic.h"

#include "core/localtext.h"
#include "core/oplogrow.h"

#include <cstring>
#include <memory>

namespace {
// Lists are filled by signal: a list request walks the library's records and emits one added
// signal per match, and a successful append or remove emits the matching signal, so views can
// follow single changes without a new walk. Name checks use the same walk but stop at the first
// hit. A library result above zero counts as success throughout. Creating or fetching a view also
// writes an operation log row, with one of the two sub-types below.
constexpr int kOpSaveView = 18;
constexpr int kOpCallView = 20;

// Clears the whole record, padding included, before the library sees it. Record must be a plain
// struct: the memset would wreck a member with a constructor, such as a QString.
template <typename Record>
std::unique_ptr<Record> zeroed()
{
    auto r = std::make_unique<Record>();
    std::memset(static_cast<void *>(r.get()), 0, sizeof(Record));
    return r;
}

// Walks the library's first/next pair; `visit` returns false to stop early.
template <typename Record, typename First, typename Next, typename Visit>
void walk(First first, Next next, Visit visit)
{
    // One record is reused for the whole walk, so the reference a visitor gets holds the current
    // entry only until it returns.
    auto record = zeroed<Record>();
    // An empty store ends here, before the visitor is ever called.
    if (first(record.get()) <= 0)
        return;
    do {
        if (!visit(*record))
            return;
    } while (next(record.get()) > 0);
}

QString viewRowText(const QString &name)
{
    return QStringLiteral("%1 : %2").arg(CGlobalLogic::tr("View Name"), name);
}
} // namespace

// ---------------------------------------------------------------------------
// Tour groups
// ---------------------------------------------------------------------------
int CGlobalLogic::getTourGroupCount() { return Kestrin_Client_GetTourGroupCount(); }

// Emits tourGroupAdd once per group before returning. Receivers should clear their list first, as
// a second call announces the same groups again.
int CGlobalLogic::getTourGroupList()
{
    walk<Kestrin_TourGroupInfo>(Kestrin_Client_GetFirstTourGroup, Kestrin_Client_GetNextTourGroup,
                                [this](const Kestrin_TourGroupInfo &g) {
                                    emit tourGroupAdd(g);
                                    return true;
                                });
    // The result is 1 even when there was nothing to emit; it is not a count.
    return 1;
}

bool CGlobalLogic::getTourGroupFirst(Kestrin_TourGroupInfo *group) { return Kestrin_Client_GetFirstTourGroup(group) > 0; }
bool CGlobalLogic::getTourGroupNext(Kestrin_TourGroupInfo *group) { return Kestrin_Client_GetNextTourGroup(group) > 0; }

bool CGlobalLogic::isExistTourGroupName(const QString &name)
{
    bool found = false;
    walk<Kestrin_TourGroupInfo>(Kestrin_Client_GetFirstTourGroup, Kestrin_Client_GetNextTourGroup,
                                [&](const Kestrin_TourGroupInfo &g) {
                                    // Each visit overwrites found, which is correct only because
                                    // the walk stops at the first match. The comparison is exact,
                                    // including case.
                                    found = LocalText::readField(g.name) == name;
                                    return !found;
                                });
    return found;
}

int CGlobalLogic::appendTourGroup(Kestrin_TourGroupInfo *group)
{
    const int result = Kestrin_Client_AppendTourGroup(group);
    // The signal carries the caller's record as it stands after the library call. A null group is
    // passed on to the library but never dereferenced here.
    if (result > 0 && group)
        emit tourGroupAdd(*group);
    return result;
}

int CGlobalLogic::removeTourGroup(int index)
{
    const int result = Kestrin_Client_RemoveTourGroup(index);
    // Emitted after the library has removed the group, so a receiver can no longer look it up by
    // this index.
    if (result > 0)
        emit tourGroupRemoved(index);
    return result;
}

int CGlobalLogic::getTourGroupInfo(int index, Kestrin_TourGroupInfo *group) { return Kestrin_Client_GetTourGroup(index, group); }
// Unlike append and remove, an edit emits no signal here.
int CGlobalLogic::editTourGroupInfo(int index, Kestrin_TourGroupInfo *group) { return Kestrin_Client_EditTourGroup(index, group); }

// ---------------------------------------------------------------------------
// Tours
// ---------------------------------------------------------------------------
int CGlobalLogic::getTourProjectCount() { return Kestrin_Client_GetTourProjectsCount(); }
int CGlobalLogic::getTourProjectCountByGroupID(int nGroupID) { return Kestrin_Client_GetTourProjectsCountByGroupID(nGroupID); }

int CGlobalLogic::getTourProjectList(int nGroupID)
{
    walk<tagKestrin_ProjectInfo>(Kestrin_Client_GetFirstTourProject, Kestrin_Client_GetNextTourProject,
                                 [&](const tagKestrin_ProjectInfo &p) {
                                     // The walk covers the tours of all groups, so those of other
                                     // groups are skipped here.
                                     if (p.nGroupID == nGroupID)
                                         emit projectAdded(p);
                                     return true;
                                 });
    return 1;
}

bool CGlobalLogic::isExistTourProjectName(const QString &name, int nGroupID)
{
    bool found = false;
    walk<tagKestrin_ProjectInfo>(Kestrin_Client_GetFirstTourProject, Kestrin_Client_GetNextTourProject,
                                 [&](const tagKestrin_ProjectInfo &p) {
                                     // Names need to be unique only within a group: "A" in group 1
                                     // does not count as taken when group 2 is asked about.
                                     found = p.nGroupID == nGroupID && LocalText::readField(p.name) == name;
                                     return !found;
                                 });
    return found;
}

int CGlobalLogic::appendTourProject(tagKestrin_ProjectInfo *project)
{
    const int result = Kestrin_Client_AppendTourProject(project);
    if (result > 0 && project)
        emit projectAdded(*project);
    return result;
}

int CGlobalLogic::removeTourProject(int index)
{
    const int result = Kestrin_Client_RemoveTourProject(index);
    if (result > 0)
        emit projectRemoved(index);
    return result;
}

int CGlobalLogic::getTourProjectInfo(int index, tagKestrin_ProjectInfo *project) { return Kestrin_Client_GetTourProject(index, project); }
int CGlobalLogic::editTourProjectInfo(int index, tagKestrin_ProjectInfo *project) { return Kestrin_Client_EditTourProject(index, project); }

// A group ID of -1 makes the check count groups instead of the tours in one group. With group 3
// holding no tours, the count is 0 and the method returns 0 without calling the library's start.
int CGlobalLogic::startTour(int nBaseVWndNo, int nGroupID)
{
    const int tours = nGroupID == -1 ? getTourGroupCount() : getTourProjectCountByGroupID(nGroupID);
    if (tours <= 0)
        return 0;
    return Kestrin_Client_StartTour(nBaseVWndNo, nGroupID);
}

int CGlobalLogic::stopTour() { return Kestrin_Client_StopTour(); }
bool CGlobalLogic::isTouring() { return Kestrin_Client_IsTouring() > 0; }

// ---------------------------------------------------------------------------
// Views
// ---------------------------------------------------------------------------
int CGlobalLogic::createViewProject(const char *name, int nBaseIndex, int nCount)
{
    const int result = Kestrin_Client_CreateViewProject(name, nBaseIndex, nCount);
    if (result > 0) {
        // The name arrives in the local 8-bit encoding; it is decoded once for both the signal and
        // the log row. The positive result is passed on as the new view's id.
        const QString text = LocalText::fromLocal8(name);
        emit viewProjectAdded(result, text);
        OpLogRow::write(kOpSaveView, -1, -1, viewRowText(text));
    }
    return result;
}

// Each successful fetch with a non-null view is logged as a view call, so using this just to read
// a view's details also leaves a row in the operation log.
int CGlobalLogic::getViewProjectInfo(int id, tagKestrin_ViewProjectInfo *view)
{
    const int result = Kestrin_Client_GetViewProject(id, view);
    if (result > 0 && view)
        OpLogRow::write(kOpCallView, -1, -1, viewRowText(LocalText::readField(view->name)));
    return result;
}

int CGlobalLogic::removeViewProject(int id) { return Kestrin_Client_RemoveViewProject(id); }
