#pragma once

#include "register/PartnerDetails.h"

// A mailing address as a test writes it: the other members keep their defaults.
inline PartnerAddress AddressOf(const QString &zip, const QString &city, const QString &street, const QString &name = {},
                                const QString &remark = {})
{
    PartnerAddress address;
    address.zip = zip;
    address.city = city;
    address.street = street;
    address.name = name;
    address.remark = remark;
    return address;
}
