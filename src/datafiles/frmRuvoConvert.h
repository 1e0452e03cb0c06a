#pragma once
// The options of a Ruvo conversion: how the log was recorded and sampled, and which of its data
// points the run file keeps. OK stores the choice; closing the window without OK leaves
// `PointReduction` at 0, and then the file manager's conversion converts nothing.

#include "platform/Controls.h"
#include "platform/Forms.h"

class frmRuvoConvert : public platform::Form, public platform::DefaultInstance<frmRuvoConvert> {
    Q_OBJECT
  public:
    frmRuvoConvert();

    // Fills the two labels from the header of the Ruvo file about to be converted
    // (`RuvoConvertFile`) and chooses the first entry.
    void Form_Load() override;
    void comproceed_Click();

    platform::Label currenttype;
    platform::Label currentrate;
    platform::Label Label2{"When converting data file use "};
    platform::ComboBox pointconvert{platform::ComboBox::DropdownList,
                                    {"every data point", "every 2nd data point",
                                     "every 5th data point", "every 10th data point"}};
    platform::CommandButton comproceed{"OK"};
};
