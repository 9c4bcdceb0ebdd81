/*
 * Keeps one object for the whole process; notifyChanged emits periodsChanged through it.
 */
#include "register/ObligationEvents.h"

ObligationEvents &ObligationEvents::instance()
{
    static ObligationEvents events;
    return events;
}
