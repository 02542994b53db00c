#include "globaldata.h"

QString CGlobalData::_User = QStringLiteral("admin");

CGlobalData *CGlobalData::Instance()
{
    static CGlobalData *instance = new CGlobalData;
    return instance;
}

void CGlobalData::SetSoundPath(const QString &path) { m_soundPath = path; }
QString CGlobalData::GetSoundPath() const { return m_soundPath; }
void CGlobalData::SetResumePreviewState(bool state) { m_resumePreview = state; }
bool CGlobalData::GetResumePreviewState() const { return m_resumePreview; }
