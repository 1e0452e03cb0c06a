#include "printing/PrintWindowModel.h"

#include "platform/SBList.h"
#include "platform/SharedState.h"

QString PrintList::PlainText(int index) const {
    return index >= 0 && index < ListCount() ? platform::SBList::render(rows.at(index).display).text
                                             : QString();
}

void PrintList::RemoveItem(int index) {
    if (index < 0 || index >= ListCount()) return;
    rows.remove(index);
    if (ListIndex == index) ListIndex = -1;
    else if (ListIndex > index) --ListIndex;
}

PrintWindowModel::PrintWindowModel() {
    for (const char* u : {"cms", "inches", "seconds"}) vertunits.AddItem(QString::fromLatin1(u));
    for (const char* u : {"cms", "inches"}) horizunits.AddItem(QString::fromLatin1(u));
    vertunits.ListIndex = 0;
    horizunits.ListIndex = 0;
    for (PrintLabel& l : lbvertunit) l.Caption = QStringLiteral("cms");
    for (PrintLabel& l : lbhorizunit) l.Caption = QStringLiteral("cms");
    lbplotstart.Caption = QStringLiteral("Start (cms)");
    lbplotend.Caption = QStringLiteral("End (cms)");
    lbpanel[0].Caption = QStringLiteral("Single panel");
    lbpanel[1].Caption = QStringLiteral("Large panel");
}

PrintWindowModel& printWindow() {
    return platform::ownedState<PrintWindowModel>();
}
