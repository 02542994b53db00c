// A world for tests that need the whole client stack: a private program
// folder, the simulated client library (fresh data, optionally the test
// device catalogue, short device latency), the log writer made on the GUI
// thread as start-up makes it, the gateway, and "admin" logged in.
#pragma once

#include "core/cgloballogic.h"
#include "core/csqllogmanager.h"
#include "core/ini/cmainini.h"
#include "kestrinsim.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <memory>

namespace ZorvikTest {

class SimWorld
{
public:
    enum Option { NoCatalogue = 0x0, TestCatalogue = 0x1, NoLogin = 0x2 };

    // False when something could not be set up; the caller fails the test.
    bool setUp(int options = TestCatalogue)
    {
        m_dir = std::make_unique<QTemporaryDir>();
        if (!m_dir->isValid())
            return false;
        CMainIni::setProgramDirOverride(m_dir->path());
        KestrinSim_Reset();
        KestrinSim_SetDataFolder(QFile::encodeName(m_dir->path() + QLatin1String("/data")).constData());
        if (options & TestCatalogue) {
            const QByteArray catalogue = QFile::encodeName(QCoreApplication::applicationDirPath()
                                                           + QLatin1String("/simulator/testdevices.txt"));
            if (KestrinSim_LoadCatalogue(catalogue.constData()) <= 0)
                return false;
        }
        KestrinSim_SetLatency(1);
        CSqlLogManager::setDatabaseFolderForTest(m_dir->path());
        CSqlLogManager::Instance();
        CGlobalLogic::Instance();
        if (!(options & NoLogin) && CGlobalLogic::Instance()->userLogin(QStringLiteral("admin"), QString(), 0, nullptr) != 1)
            return false;
        return true;
    }

    void tearDown()
    {
        CGlobalLogic::Uninstance(); // ends the log writer too
        CSqlLogManager::setDatabaseFolderForTest({});
        CMainIni::setProgramDirOverride({});
        KestrinSim_Reset();
        m_dir.reset();
    }

    QString path() const { return m_dir ? m_dir->path() : QString(); }

private:
    std::unique_ptr<QTemporaryDir> m_dir;
};

} // namespace ZorvikTest
