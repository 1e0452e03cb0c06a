/*
 * Picks the run panel's hint for a caliper tool from the tool's record and the panel's button
 * states, changing nothing itself.
 */
#include "link/CaliperSteps.h"

#include "equipment/EquipmentState.h"
#include "link/RunPanel.h"

QString caliperStepsText(const RunPanel& p) {
    if (equipmentState().CurrentToolRec.CaliperArm == 0 || !p.comcalipercontrol.visible ||
        p.comstartlogging.enabled || p.comstoplogging.enabled)
        return {};
    if (p.comcalipercontrol.enabled)
        return "Open the arm with \"Caliper arm\": OK in its window enables Start.";
    // "Caliper arm" is visible but disabled by now, so the direction alone decides whether the
    // swap is named.
    if (p.direction == LogDirection::Down)
        return "A caliper tool logs upwards: \"Run winch\", then \"Swap logging direction\" to UP "
               "and \"Ready to start logging\" enable \"Caliper arm\".";
    return "\"Run winch\", then \"Ready to start logging\" enable \"Caliper arm\".";
}
