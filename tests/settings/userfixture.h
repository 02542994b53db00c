// The local user pages on the simulated library: a private program folder,
// "admin" logged in, notices recorded and stored users read back from the
// library.
#pragma once

#include "simworld.h"

#include "core/cgloballogic.h"
#include "core/localtext.h"
#include "core/testseam.h"
#include "kestrinsim.h"
#include "shell/cstylemanager.h"

#include <QTest>
#include <optional>

namespace UserTest {

inline std::optional<Kestrin_UserInfo> storedUser(const QString &name)
{
    Kestrin_UserInfo user{};
    for (int r = Kestrin_Client_GetFirstUser(&user); r > 0; r = Kestrin_Client_GetNextUser(&user)) {
        if (LocalText::readField(user.name) == name)
            return user;
        user = {};
    }
    return std::nullopt;
}

inline QStringList storedNames()
{
    QStringList names;
    Kestrin_UserInfo user{};
    for (int r = Kestrin_Client_GetFirstUser(&user); r > 0; r = Kestrin_Client_GetNextUser(&user)) {
        names << LocalText::readField(user.name);
        user = {};
    }
    return names;
}

inline int addOperator(const QString &name, const QString &password = QString(), int right = 0xFFFF)
{
    return CGlobalLogic::Instance()->addUser(name, password, right);
}

// Notices shown since the last call.
inline QStringList takeNotices()
{
    const QStringList notices = TestSeam::recordedNotices();
    TestSeam::recordNotices(true);
    return notices;
}

class Fixture
{
public:
    bool setUp()
    {
        qputenv("ZORVIK_TEST_AUTOANSWER", "1");
        // The skin of the build's program folder, before the world moves
        // the program folder away.
        CStyleManager::loadStyles();
        if (!m_world.setUp(ZorvikTest::SimWorld::NoCatalogue))
            return false;
        TestSeam::recordNotices(true);
        return true;
    }
    void tearDown()
    {
        TestSeam::clearQueues();
        m_world.tearDown();
        qunsetenv("ZORVIK_TEST_AUTOANSWER");
    }

private:
    ZorvikTest::SimWorld m_world;
};

} // namespace UserTest
