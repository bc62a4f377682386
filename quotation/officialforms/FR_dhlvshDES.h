#pragma once
// The memo to the power utility. Until it is built it only prints (selector 2 of
// PR_AithshOTE) and says that its data entry is not available yet.
#include "quotation/officialforms/OfficialFormStandIn.h"

class FR_dhlvshDES : public OfficialFormStandIn {
    Q_OBJECT
public:
    explicit FR_dhlvshDES(NeoErgo* sheet, QWidget* parent = nullptr);
};
