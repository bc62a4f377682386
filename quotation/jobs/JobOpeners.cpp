/*
 * Holds the one shared set of openers, created on first use.
 */
#include "quotation/jobs/JobOpeners.h"

JobOpeners& JobOpeners::Get()
{
    static JobOpeners openers;
    return openers;
}
