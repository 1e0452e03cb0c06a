#pragma once
// The close-down: the last event-log lines and the end of the program. The exit commands call it
// after saving the settings, and the common error exit after the error window.

// Logs the port's closing and "Tarvik program closed", then ends the program. Does not return.
[[noreturn]] void closeprogram();
