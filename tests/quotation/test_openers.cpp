// The openers through which a window opens a form of a later subsystem:
// the program's installation leaves none of them empty.
#include "quotation/Openers.h"
#include "quotation/clientbook/ClientBookOpeners.h"
#include "quotation/jobs/JobOpeners.h"
#include <gtest/gtest.h>

namespace {

TEST(OpenersTest, InstallSetsEveryOpener)
{
    Openers::Install();
    const ClientBookOpeners& book = ClientBookOpeners::Get();
    EXPECT_TRUE(book.AntigrafhErgoy && book.NeoErgo && book.Preferense && book.PR_AithshOTE && book.fr_Prosopiko
                && book.fr_Tameio);
    const JobOpeners& jobs = JobOpeners::Get();
    EXPECT_TRUE(jobs.Ektypvsh && jobs.Monades && jobs.EktypvshYlikvn && jobs.memoForm && jobs.Katametrhsh);
    EXPECT_TRUE(jobs.PR_Dhlvsh && jobs.FR_AithshOTE && jobs.FR_YpeyuhnhDhlvsh && jobs.FR_dhlvshDES
                && jobs.Ektypvsh_ejoysiodothshs && jobs.Ektypvsh_dhlvsh_Katanalvth && jobs.Aithsh);
}

} // namespace
