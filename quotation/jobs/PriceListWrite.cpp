/*
 * Wraps a write so that a remaining rt::Error becomes a message and false, while other exception
 * types reach the caller.
 */
#include "quotation/jobs/PriceListWrite.h"
#include "platform/runtime/Runtime.h"
#include "quotation/clientbook/ErrorMessage.h"
#include "quotation/clientbook/LockRetry.h"

namespace PriceList {

bool Write(const std::function<void()>& step)
{
    try {
        LockRetry::Run(step);
        return true;
    } catch (const rt::Error& e) {
        ErrorMessage::Show(e);
        return false;
    }
}

} // namespace PriceList
