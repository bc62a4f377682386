/*
 * Gives callers one shared openers object, built on the first call.
 */
#include "quotation/clientbook/ClientBookOpeners.h"

ClientBookOpeners& ClientBookOpeners::Get()
{
    static ClientBookOpeners openers;
    return openers;
}
