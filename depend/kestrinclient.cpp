// Exported functions: the library itself, capabilities and the program's users.
#include "kestrinclient.h"

#include "apicommon.h"
#include "localtext.h"
#include "simulator/devices.h"
#include "simulator/preview.h"
#include "simulator/results.h"

using namespace KestrinSim;

// Exposes the library's lifetime, its capabilities and the list of program users as C functions
// over the one Library object. Text arguments pass through textArg, so a null name or password
// becomes an empty one. Queries hold the library lock while they read and copy, because the
// pointers they get from the user store and the device list are used only under it. Init, UnInit
// and the calls that log in or change users go to the library without taking the lock here. A
// caller walks the users with GetFirstUser, then GetNextUser until it gives 0.
KESTRIN_API int KESTRIN_CALL Kestrin_Client_Init(const char *szConfigPath, fKestrinMsgCallback cbMsg, void *pUser,
                                                 int nClientType)
{
    // The optional itself is tested, not the int in it, so a forced result of 0 also ends the call
    // before init runs.
    if (const std::optional<int> forced = apiEnter("Init", false))
        return *forced;
    return lib().init(szConfigPath, cbMsg, pUser, nClientType);
}

KESTRIN_API int KESTRIN_CALL Kestrin_Client_UnInit()
{
    // Unlike Init, no apiEnter step comes first, so uninit runs on every call.
    return lib().uninit();
}

KESTRIN_API int KESTRIN_CALL Kestrin_Client_GetVendorCap()
{
    KESTRIN_ENTER("GetVendorCap")
    auto g = lib().lock();
    return lib().vendorCap();
}

KESTRIN_API int KESTRIN_CALL Kestrin_Client_GetPlatformCap()
{
    KESTRIN_ENTER("GetPlatformCap")
    auto g = lib().lock();
    return lib().platformCap();
}

KESTRIN_API int KESTRIN_CALL Kestrin_Client_RegisterAllCallback(int nType, int nIndex, fKestrinDrawCallback cbDraw,
                                                                void *pUser)
{
    KESTRIN_ENTER("RegisterAllCallback")
    auto g = lib().lock();
    return lib().preview().registerDraw(nType, nIndex, cbDraw, pUser);
}

KESTRIN_API int KESTRIN_CALL Kestrin_CopyDevStatusInfo(uint32_t handle, tagKestrin_OemGetInfo *pOut)
{
    if (!pOut)
        return 0;
    // The lock has to cover both the lookup and the copy below, or the summary could change
    // halfway through.
    auto g = lib().lock();
    const tagKestrin_OemGetInfo *info = lib().devices().resolveStatus(handle);
    if (!info)
        return 0;
    *pOut = *info;
    return 1;
}

// ---- users

KESTRIN_API int KESTRIN_CALL Kestrin_Client_UserLogin(const char *szName, const char *szPassword, int nAccountType,
                                                      char *szCloudAddr)
{
    Q_UNUSED(szCloudAddr)
    KESTRIN_ENTER("UserLogin")
    return lib().userLogin(textArg(szName), textArg(szPassword), nAccountType);
}

KESTRIN_API int KESTRIN_CALL Kestrin_Client_GetLoginedUser(Kestrin_UserInfo *pUser)
{
    KESTRIN_ENTER("GetLoginedUser")
    if (!pUser)
        return Result::InvalidParam;
    auto g = lib().lock();
    const UserRecord *user = lib().loggedInUser();
    if (!user)
        return Result::UserNotExist;
    UserStore::toRecord(*user, pUser);
    // Comes after toRecord so that the override is what the caller sees. 0 (Account_Local) counts
    // as an override; only a negative value means none.
    if (lib().accountTypeOverride() >= 0)
        pUser->accountType = lib().accountTypeOverride();
    return Result::Success;
}

KESTRIN_API int KESTRIN_CALL Kestrin_Client_GetFirstUser(Kestrin_UserInfo *pUser)
{
    KESTRIN_ENTER("GetFirstUser")
    if (!pUser)
        return Result::InvalidParam;
    auto g = lib().lock();
    const UserRecord *user = lib().users().first();
    // An empty list gives 0 and leaves *pUser untouched.
    if (!user)
        return 0;
    UserStore::toRecord(*user, pUser);
    return Result::Success;
}

KESTRIN_API int KESTRIN_CALL Kestrin_Client_GetNextUser(Kestrin_UserInfo *pUser)
{
    KESTRIN_ENTER("GetNextUser")
    if (!pUser)
        return Result::InvalidParam;
    auto g = lib().lock();
    // next() takes no position, so the store keeps it, and callers that walk at the same time
    // share one walk.
    const UserRecord *user = lib().users().next();
    if (!user)
        return 0;
    UserStore::toRecord(*user, pUser);
    return Result::Success;
}

KESTRIN_API int KESTRIN_CALL Kestrin_Client_AddUser(const char *szName, const char *szPassword, int nRight)
{
    KESTRIN_ENTER("AddUser")
    return lib().addUser(textArg(szName), textArg(szPassword), nRight);
}

KESTRIN_API int KESTRIN_CALL Kestrin_Client_EditUser(const char *szOldName, const char *szNewName,
                                                     const char *szNewPassword, int nRight)
{
    KESTRIN_ENTER("EditUser")
    return lib().editUser(textArg(szOldName), textArg(szNewName), textArg(szNewPassword), nRight);
}

KESTRIN_API int KESTRIN_CALL Kestrin_Client_RemoveUser(const char *szName)
{
    KESTRIN_ENTER("RemoveUser")
    return lib().removeUser(textArg(szName));
}

KESTRIN_API bool KESTRIN_CALL Kestrin_Client_GetUserPower(int nRight)
{
    KESTRIN_ENTER_BOOL("GetUserPower")
    if (nRight < 0 || nRight >= 31)
        return false;
    auto g = lib().lock();
    const UserRecord *user = lib().loggedInUser();
    // nRight is 0 to 30 here, so the shift stays inside a positive int. Right 3 tests mask 8; with
    // nobody logged in the answer is false.
    return user && (user->right & (1 << nRight)) != 0;
}

KESTRIN_API bool KESTRIN_CALL Kestrin_Client_CheckUserExist(const char *szName)
{
    KESTRIN_ENTER_BOOL("CheckUserExist")
    auto g = lib().lock();
    return lib().users().find(textArg(szName)) != nullptr;
}

// Besides the states the header names: 3, the list is gone while an earlier
// one left data behind (no user, none is made); szKeptAs then gets what the
// earlier list left behind.  4, the list reads whole but holds no
// administrator, and no damaged copy of it was ever kept (none is made);
// szKeptAs then gets the list file's path.
KESTRIN_API int KESTRIN_CALL Kestrin_Client_GetSetAsideUserData(char *szPath, int nSize)
{
    KESTRIN_ENTER("GetSetAsideUserData")
    auto g = lib().lock();
    const QString path = lib().setAsideUserFolder();
    // A null or zero-sized buffer skips only the text; the return value still says whether a
    // folder was set aside.
    if (szPath && nSize > 0)
        LocalText::writeField(szPath, nSize, LocalText::toLocal8(path));
    return path.isEmpty() ? 0 : 1;
}

KESTRIN_API int KESTRIN_CALL Kestrin_Client_GetUserListDamage(char *szKeptAs, int nSize)
{
    KESTRIN_ENTER("GetUserListDamage")
    auto g = lib().lock();
    const UserStore &users = lib().users();
    // A missing list is looked at before damage, so state 3 wins over states 1, 2 and 4.
    const QString missingThoughLeft = users.missingThoughLeft();
    int state = 0;
    QString where;
    if (!missingThoughLeft.isEmpty()) {
        state = 3;
        where = missingThoughLeft;
    } else if (users.damagedAtOpen()) {
        where = users.damagedCopy();
        // An administrator present gives 1. With none, the state is 2 when the file is damaged or
        // a copy was kept, else 4: no administrator, a whole file and an empty damagedCopy() give
        // 4.
        state = !users.adminMissing() ? 1 : users.fileDamaged() || !where.isEmpty() ? 2 : 4;
        // A list that reads whole and was never kept aside: there is no
        // copy to name, only the list itself.
        if (state == 4)
            where = users.path();
    }
    if (szKeptAs && nSize > 0)
        LocalText::writeField(szKeptAs, nSize, LocalText::toLocal8(where));
    return state;
}
