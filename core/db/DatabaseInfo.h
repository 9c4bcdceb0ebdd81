#pragma once

#include <QString>

class TdmPartner;

// The information box about the open condominium's database and the server.
QString DatabaseInfoText(TdmPartner &dm);
