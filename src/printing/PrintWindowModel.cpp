/*
 * Builds the print window's starting state, with cms chosen in both unit lists, and keeps a list's
 * selection on the same row when rows are removed.
 */
#include "printing/PrintWindowModel.h"

#include "platform/SBList.h"
#include "platform/SharedState.h"
#include "state/PrintState.h"

QString PrintList::PlainText(int index) const {
    // An index outside the rows, such as the -1 of no selection, gives an empty string.
    return index >= 0 && index < ListCount() ? platform::SBList::render(rows.at(index).display).text
                                             : QString();
}

void PrintList::RemoveItem(int index) {
    if (index < 0 || index >= ListCount()) return;
    rows.remove(index);
    // With row 3 selected, removing row 1 moves the selection to 2, and removing row 3 leaves
    // none.
    if (ListIndex == index)
        ListIndex = -1;
    else if (ListIndex > index)
        --ListIndex;
}

PrintWindowModel::PrintWindowModel() {
    for (PrintUnits u : {PrintUnits::Cms, PrintUnits::Inches, PrintUnits::Seconds})
        vertunits.AddItem(printUnitsText(u));
    for (PrintUnits u : {PrintUnits::Cms, PrintUnits::Inches})
        horizunits.AddItem(printUnitsText(u));
    vertunits.ListIndex = 0;
    horizunits.ListIndex = 0;
    // Choosing a list row here changes no label, so the captions must be set to agree with it.
    for (PrintLabel& l : lbvertunit) l.Caption = printUnitsText(PrintUnits::Cms);
    for (PrintLabel& l : lbhorizunit) l.Caption = printUnitsText(PrintUnits::Cms);
    lbplotstart.Caption = QStringLiteral("Start (cms)");
    lbplotend.Caption = QStringLiteral("End (cms)");
    lbpanel[0].Caption = QStringLiteral("Single panel");
    lbpanel[1].Caption = QStringLiteral("Large panel");
}

PrintWindowModel& printWindow() {
    return platform::ownedState<PrintWindowModel>();
}
