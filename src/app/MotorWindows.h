#pragma once
// Installs the motor windows (the caliper arm's and the fluid sampler's) behind the run panel's
// buttons, the workbench's caliper buttons and the end of a caliper tool's logging run.

void installMotorWindows();
