/*
 * A bare page whose controls are not built: it binds a record by type number and runs accepted
 * answers through the shared sequence with nothing to fill.
 */
#include "netstandinpages.h"

#include "netpage.h"

#include "devconfig/system/configtypetable.h"

#include <QVBoxLayout>

CNetStandInPage::CNetStandInPage(int type, QWidget *parent) : CConfigPageBase(parent)
{
    const ConfigTypeTable::Row *row = ConfigTypeTable::find(type);
    // A type without a table row gets size 0.
    init(type, &m_record, row ? row->size : 0);
    new QVBoxLayout(this);
}

void CNetStandInPage::onUpdateConfig(int nType, long lDeviceID, int nChannel, char *pConfig, int nResult)
{
    if (!acceptsReply(nType, lDeviceID, nChannel))
        return;
    NetPage::takeAnswer(this, nType, lDeviceID, nChannel, pConfig, nResult, [] {});
}
