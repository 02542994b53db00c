// Saved views and tours of the logged-in user, all named by their ids and
// walked first/next in the order the operator made them.  Group ids count
// from 0, tour ids from 1; appending a group or a tour fills in its id and
// answers 1.  Stored in the user's data folder.
#pragma once

#include "jsonstore.h"
#include "kestrinclient.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace KestrinSim {

class ViewStore
{
public:
    static constexpr int kNameExists = -33;

    // True when the file was damaged (it is then kept aside).
    bool open(const QString &file);
    // Where the damaged file was kept; empty when it was sound or could not
    // be moved (it is then left as it is and never written).
    QString keptAs() const { return m_file.asidePath(); }
    void close();
    bool isOpen() const { return m_file.isOpen(); }

    // ---- views
    // Takes the record as the view to keep; gives it a new id and returns it.
    int addView(tagKestrin_ViewProjectInfo view);
    bool viewNameExists(const QByteArray &name) const;
    const tagKestrin_ViewProjectInfo *view(int id) const;
    // Removes the view and returns a copy of it.
    bool removeView(int id, tagKestrin_ViewProjectInfo *removed);
    const tagKestrin_ViewProjectInfo *firstView();
    const tagKestrin_ViewProjectInfo *nextView();

    // ---- tour groups (by ID)
    int groupCount() const { return int(m_groups.size()); }
    int appendGroup(Kestrin_TourGroupInfo *group);
    int removeGroup(int id);
    int group(int id, Kestrin_TourGroupInfo *out) const;
    int editGroup(int id, const Kestrin_TourGroupInfo &group);
    const Kestrin_TourGroupInfo *firstGroup();
    const Kestrin_TourGroupInfo *nextGroup();
    bool groupExists(int id) const;

    // ---- tours (by id)
    int tourCount() const { return int(m_tours.size()); }
    int tourCount(int groupId) const;
    int appendTour(tagKestrin_ProjectInfo *tour);
    int removeTour(int id);
    int tour(int id, tagKestrin_ProjectInfo *out) const;
    int editTour(int id, const tagKestrin_ProjectInfo &tour);
    const tagKestrin_ProjectInfo *firstTour();
    const tagKestrin_ProjectInfo *nextTour();
    // The tours of a group in order; all tours for group -1.
    QList<tagKestrin_ProjectInfo> toursOf(int groupId) const;

private:
    bool save() const;
    int groupPosition(int id) const;
    int tourPosition(int id) const;
    bool tourNameTaken(const tagKestrin_ProjectInfo &tour, int exceptIndex) const;

    JsonStore::StoreFile m_file;
    QList<tagKestrin_ViewProjectInfo> m_views;
    QList<Kestrin_TourGroupInfo> m_groups;
    QList<tagKestrin_ProjectInfo> m_tours;
    int m_nextViewId = 1;
    int m_viewCursor = -1;
    int m_groupCursor = -1;
    int m_tourCursor = -1;
};

} // namespace KestrinSim
