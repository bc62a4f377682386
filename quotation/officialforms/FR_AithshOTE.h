#pragma once
// The application to the telephone operator. Until it is built it only prints (selector 3 of
// PR_AithshOTE) and says that its data entry is not available yet.
#include "quotation/officialforms/OfficialFormStandIn.h"

class FR_AithshOTE : public OfficialFormStandIn {
    Q_OBJECT
public:
    explicit FR_AithshOTE(NeoErgo* sheet, QWidget* parent = nullptr);
};
