#pragma once
// The solemn declaration. Until it is built it only prints (selector 1 of
// PR_AithshOTE) and says that its data entry is not available yet.
#include "quotation/officialforms/OfficialFormStandIn.h"

class FR_YpeyuhnhDhlvsh : public OfficialFormStandIn {
    Q_OBJECT
public:
    explicit FR_YpeyuhnhDhlvsh(NeoErgo* sheet, QWidget* parent = nullptr);
};
