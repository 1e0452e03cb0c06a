/*
 * Turns the command line and the lines typed while the simulator runs into settings.
 * parseOptions() first collects all arguments, then picks the tool, lays the overrides on it and
 * checks the combinations, so the order of the options on the command line does not matter for the
 * tool. It reports a mistake as text and success as an empty string. The two line readers return
 * false for a line that is not theirs, so a caller can try one after the other.
 */
#include "SimOptions.h"

#include "ToolFromDatabase.h"

#include <cmath>

namespace veksim {

namespace {

// `out` is overwritten even when the text is no number, so callers must look at the result before
// using it.
bool toNumber(const QString& text, double& out) {
    bool ok = false;
    out = text.toDouble(&ok);
    return ok;
}

// A lower-case "0x" prefix selects hexadecimal: "0x91" gives 145, while "91" gives 91. As in
// toNumber(), `out` is written on failure too.
bool toInt(const QString& text, int& out) {
    bool ok = false;
    out = text.startsWith("0x") ? text.mid(2).toInt(&ok, 16) : text.toInt(&ok);
    return ok;
}

// One --fault switch: a name, optionally "=value".
QString applyFault(const QString& option, Faults& f) {
    // Only the first equals sign divides the name from the value. "split" and "split=" both give
    // an empty value and so mean the default.
    const QString name = option.section('=', 0, 0);
    const QString value = option.contains('=') ? option.section('=', 1) : QString();
    int n = 0;
    double x = 0;
    // Puts the given number into `n`, or the fallback when there is none, and returns false only
    // for a malformed number.
    auto intOr = [&](int fallback) {
        if (value.isEmpty()) {
            n = fallback;
            return true;
        }
        return toInt(value, n);
    };
    // Each condition tests the name first and the value after it. A known name with a bad value,
    // such as "split=0", matches no later name either and ends in the error at the bottom.
    if (name == "split" && intOr(30) && n > 0) {
        f.splitGapMs = n;
    } else if (name == "extra-start" && intOr(3) && n > 0) {
        f.extraAtStart = n;
    } else if (name == "extra-wait" && intOr(20) && n > 0) {
        f.extraWhileAwaited = n;
    } else if (name == "missing-tail" && intOr(1) && n > 0) {
        f.missingTail = n;
    } else if (name == "empty-frames" && value.isEmpty()) {
        // Switches without a number insist on an empty value, so "empty-frames=2" is refused
        // instead of being half understood.
        f.emptyFrames = true;
    } else if (name == "status" && !value.isEmpty() && toInt(value, n) && n >= 0 && n < 256) {
        // Has no default, because the caller must say which byte to send. Zero is allowed here,
        // unlike for error-bits, where it would set nothing.
        f.frameStatus = n;
    } else if (name == "wrong-channels" && intOr(1) && n != 0) {
        // A negative number is meaningful here and takes channels away; only 0, which would change
        // nothing, is refused.
        f.channelDelta = n;
    } else if (name == "over-current" && (value.isEmpty() || toNumber(value, x))) {
        f.currentMa = value.isEmpty() ? 500.0 : x;
    } else if (name == "silent" && value.isEmpty()) {
        f.silent = true;
    } else if (name == "stream-stops" && value.isEmpty()) {
        f.streamStops = true;
    } else if (name == "error-bits" && !value.isEmpty() && toInt(value, n) && n > 0 && n < 256) {
        f.statusBits = n;
    } else if (name == "unanswered-status" && intOr(1) && n > 0) {
        f.unansweredStatus = n;
    } else if (name == "unanswered-depth" && intOr(1) && n > 0) {
        f.unansweredDepth = n;
    } else if (name == "short-status" && value.isEmpty()) {
        f.shortStatus = true;
    } else if (name == "motor-stall" && (value.isEmpty() || toNumber(value, x)) && x >= 0) {
        // Without a value `x` is still 0 and passes the check for a negative number, then 8
        // seconds are used. Negative values must stay out because parseOptions() takes a value of
        // 0 or more as a requested stall.
        f.motorStallAfterS = value.isEmpty() ? 8.0 : x;
    } else {
        return "unknown or malformed fault: " + option;
    }
    return {};
}

}  // namespace

// Fills `out` as it goes, so after an error the settings may be partly changed and should not be
// used.
QString parseOptions(const QStringList& args, SimOptions& out) {
    BoxConfig& b = out.box;
    // A separate flag is needed because 0 is a valid channel count.
    bool channelsGiven = false;
    int channels = 1;
    QString toolCode = "gamma";
    QString toolsDb;
    int mode = 1;
    // -1 means not given, since 0 mA is a valid request.
    double current = -1;
    double travel = -1;
    QString toolFirmware;
    // An empty firmware text is a valid setting of its own, so the text alone can't show whether
    // the option was given.
    bool toolFirmwareGiven = false;
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        // Takes the following argument as the value and moves the loop past it, or returns false
        // at the end of the list. The argument is taken whatever it looks like, which is what lets
        // "--speed -6" work.
        auto next = [&](QString& v) {
            if (i + 1 >= args.size()) return false;
            v = args[++i];
            return true;
        };
        QString v;
        double x = 0;
        int n = 0;
        if (a == "--help" || a == "-h") {
            // Only notes the request; the remaining arguments are still read, and a mistake among
            // them is still returned.
            out.help = true;
        } else if (a == "--quiet") {
            out.quiet = true;
        } else if (a == "--frames") {
            out.frames = true;
        } else if (a == "--model" && next(v)) {
            if (v.compare("Vek4", Qt::CaseInsensitive) == 0) {
                b.model = BoxModel::Vek4;
            } else if (v.compare("Vek2Plus", Qt::CaseInsensitive) == 0 ||
                       v.compare("Vek2+", Qt::CaseInsensitive) == 0) {
                b.model = BoxModel::Vek2Plus;
            } else {
                return "unknown model: " + v;
            }
        } else if (a == "--baud" && next(v)) {
            if (v == "any") {
                // 0 stands for any line speed, which is why a typed 0 is refused below.
                b.baud = 0;
            } else if (toInt(v, n) && n > 0) {
                b.baud = n;
            } else {
                return "bad baud rate: " + v;
            }
        } else if (a == "--tool" && next(v)) {
            toolCode = v;
        } else if (a == "--tools-db" && next(v)) {
            // `next` runs only once the name has matched. If the value is then refused, as in
            // "--mode 3", no other name fits and the last branch reports the option; `a` still
            // refers to the option's own text although `i` has moved on.
            toolsDb = v;
        } else if (a == "--mode" && next(v) && toInt(v, n) && (n == 1 || n == 2)) {
            mode = n;
        } else if (a == "--channels" && next(v)) {
            // The upper limit deliberately lies above what a scan can hold, so that too many
            // channels can be tried.
            if (!toInt(v, n) || n < 0 || n > 100) return "bad channel count: " + v;
            channelsGiven = true;
            channels = n;
        } else if (a == "--current" && next(v) && toNumber(v, x) && x >= 0) {
            current = x;
        } else if (a == "--travel" && next(v) && toNumber(v, x) && x > 0) {
            travel = x;
        } else if (a == "--firmware" && next(v)) {
            b.firmware = v;
        } else if (a == "--tool-firmware" && next(v)) {
            toolFirmware = v;
            toolFirmwareGiven = true;
        } else if (a == "--speed" && next(v) && toNumber(v, x)) {
            b.winchSpeed = x;
        } else if (a == "--depth" && next(v) && toNumber(v, x) && x >= 0) {
            b.startDepth = x;
        } else if (a == "--bottom" && next(v) && toNumber(v, x) && x >= 0) {
            b.bottomDepth = x;
        } else if (a == "--depth-factor" && next(v) && toNumber(v, x) && x > 0) {
            b.depthFactor = x;
        } else if (a == "--counts" && next(v)) {
            if (!parseBenchCounts(v, b.benchCounts)) return "bad counts: " + v;
        } else if (a == "--fault" && next(v)) {
            // Repeated --fault options add up in the same Faults record.
            QString err = applyFault(v, b.faults);
            if (!err.isEmpty()) return err;
        } else if (a == "--fault-from" && next(v) && toInt(v, n) && n >= 1) {
            b.faults.fromFrame = n;
        } else {
            return "unknown or incomplete option: " + a;
        }
    }
    // The tool is chosen only after all arguments are read, so --tools-db and --mode may follow
    // --tool. The built-in gamma tool needs no database and makes no use of either.
    if (toolCode.compare("gamma", Qt::CaseInsensitive) == 0) {
        b.tool = ToolSpec::gamma();
    } else {
        QString error;
        if (!toolFromDatabase(toolsDb.isEmpty() ? shippedToolDatabase() : toolsDb, toolCode, mode,
                              b.tool, error))
            return error;
    }
    if (channelsGiven) {
        // The counting tool replaces the chosen one, and only the id, the current and the firmware
        // are carried over. This has to come before the overrides below, which must act on the
        // final tool.
        const ToolSpec keep = b.tool;
        b.tool = ToolSpec::counting(keep.id, channels);
        b.tool.currentMa = keep.currentMa;
        b.tool.firmware = keep.firmware;
    }
    // Sets the running current of the motor as well, so that a motor tool draws the requested
    // value while its part travels. The stall current is left alone.
    if (current >= 0) {
        b.tool.currentMa = current;
        b.tool.motor.runningMa = current;
    }
    // Judged after a possible replacement by --channels, so the checks below look at the tool that
    // will really be simulated.
    const bool motor = b.tool.motor.kind != MotorKind::None;
    if (travel > 0) {
        if (!motor) return "--travel needs a tool with a motor (K160, K135), not " + b.tool.id;
        b.tool.motor.travelSeconds = travel;
    }
    // A stall after 0 seconds counts as requested too, hence the comparison with 0 included.
    if (b.faults.motorStallAfterS >= 0 && !motor)
        return "--fault motor-stall needs a tool with a motor (K160, K135), not " + b.tool.id;
    // Comes last so that it wins over both the database's firmware and the one kept by --channels.
    if (toolFirmwareGiven) b.tool.firmware = toolFirmware;
    // The tool never goes below the hole's bottom: one started there would send the bottom's
    // depth, not the one asked for.
    if (b.startDepth > b.bottomDepth)
        return "--depth " + QString::number(b.startDepth) + " is below the hole's bottom at " +
               QString::number(b.bottomDepth) + " m (--bottom sets it)";
    // An empty text means success. A start exactly at the bottom, such as --depth 40 --bottom 40,
    // also gets here.
    return {};
}

// Because the line is trimmed first, a bare "counts" lacks the blank and is refused. Otherwise the
// text behind the seven characters of "counts " goes to the same parser as --counts, so "Counts
// 10,20" passes on "10,20".
bool benchCountsFromLine(const QString& line, std::vector<double>& out) {
    const QString t = line.trimmed();
    if (!t.startsWith("counts ", Qt::CaseInsensitive)) return false;
    return parseBenchCounts(t.mid(7), out);
}

// Works out the new speed without keeping any state: the caller supplies the present speed and the
// one to restart with. At -6 m/min an empty line gives 0; the next one, with 0 and -6 passed in,
// gives -6 again. For any other text `out` stays as it was and the result is false.
bool winchSpeedFromLine(const QString& line, double currentSpeed, double restartSpeed,
                        double& out) {
    const QString t = line.trimmed().toLower();
    double x = 0;
    if (t == "stop" || (t.isEmpty() && currentSpeed != 0)) {
        out = 0;
    } else if (t == "go" || t.isEmpty()) {
        // An empty line gets here only when the winch stands still, since the branch above takes
        // it while the winch moves.
        out = restartSpeed;
    } else if (toNumber(t, x) && std::isfinite(x)) {
        out = x;
    } else {
        return false;
    }
    return true;
}

// The defaults in this text are written by hand. Those of the faults (30, 3, 20, 1, 500 and 8)
// repeat the fallbacks in applyFault(), so a change there has to be made here as well.
QString usage() {
    return QStringLiteral(
        "vek-sim - a simulated Vek interface box on a pseudo-terminal\n"
        "\n"
        "Prints the path of its line on the first line of output, then each command it\n"
        "receives as \"command <text>\" and each sonic frame it sends as\n"
        "\"sonic frame <n> depth <count> step <time step>\". Point the program's port at the\n"
        "line, for example TARVIK_COM1=<path>. Stop it with Ctrl-C.\n"
        "\n"
        "A line on its standard input moves the winch: \"stop\" stops it, \"go\" restarts it\n"
        "at its last speed, a number sets that speed in m/min (negative upwards), an empty\n"
        "line stops a moving winch or restarts a standing one. Each change is printed as\n"
        "\"winch <speed>\". A line \"counts a,b,..\" sets the bench readings (as --counts),\n"
        "printed as \"counts a,b,..\".\n"
        "\n"
        "A motor tool (the caliper K160, the fluid sampler K135) moves its arm or striker\n"
        "only in a motor run (its format list \"IA1\" while the tool is powered; a logging\n"
        "run leaves the part where it is): forwards (opening, firing) after \"ER0\" or a\n"
        "\"P1+\" power command, backwards (closing, resetting) after \"ER1\" or \"P1-\".\n"
        "It draws its running current while the part travels and its stall current at the\n"
        "end stop; the part stays where it stopped between power-ups. Each change is\n"
        "printed, for example\n"
        "\"motor opening at 0 %, 54 mA\", \"motor open at 100 %, 144 mA\",\n"
        "\"motor jammed at 33 %, 144 mA\", \"motor off at 100 %, 0 mA\".\n"
        "\n"
        "Options:\n"
        "  --model Vek4|Vek2Plus     the box (default Vek4)\n"
        "  --baud N|any              the box's line speed (default 9600)\n"
        "  --tool gamma|CODE         the tool on the cable: the built-in gamma tool (default)\n"
        "                            or a tool of the tools database by its code (K101 ...)\n"
        "  --tools-db FILE           that database (default: the shipped factory database)\n"
        "  --mode 1|2                the tool's mode (default 1)\n"
        "  --channels N              a counting tool of N channels instead\n"
        "  --current MA              the tool's current while powered (a motor tool's while\n"
        "                            its arm or striker travels)\n"
        "  --travel S                a motor tool's travel from end stop to end stop, in\n"
        "                            seconds (default 15)\n"
        "  --firmware TEXT           the box's firmware version\n"
        "  --tool-firmware TEXT      the tool's firmware version (default: multiplexed tools have "
        "one)\n"
        "  --speed M                 winch speed in m/min, negative upwards (default 0)\n"
        "  --depth M                 the tool's depth at the start (default 0)\n"
        "  --bottom M                the hole's bottom, below which the tool does not go\n"
        "                            (default 2000)\n"
        "  --depth-factor F          the winch's depth factor (default 1.0)\n"
        "  --counts A,B,..           steady bench readings of channels 1, 2, .. (per second for\n"
        "                            counting channels), alternately 1 % above and below; a\n"
        "                            counting channel follows its discriminator plateau "
        "(\"!a,b\"):\n"
        "                            noise below a threshold of 30, flat above\n"
        "  --fault NAME[=VALUE]      misbehave (repeatable):\n"
        "      split[=MS]            frames arrive in two halves MS apart (30)\n"
        "      extra-start[=N]       N junk bytes right behind a frame (3)\n"
        "      extra-wait[=N]        the second half of a frame brings N junk bytes (20)\n"
        "      missing-tail[=N]      frames lack their last N bytes (1)\n"
        "      empty-frames          frames are a length byte of 0 alone\n"
        "      status=VALUE          frames carry this status byte\n"
        "      wrong-channels[=D]    frames carry D channels more (or fewer) (1)\n"
        "      over-current[=MA]     the tool draws MA while powered (500)\n"
        "      silent                the box answers nothing\n"
        "      stream-stops          the stream goes quiet\n"
        "      error-bits=VALUE      status replies carry these error bits\n"
        "      unanswered-status[=N] the first N status requests get no reply (1)\n"
        "      short-status          status replies are one byte short\n"
        "      unanswered-depth[=N]  the first N depth requests get no reply (1)\n"
        "      motor-stall[=S]       a motor tool's arm or striker jams S s into each\n"
        "                            movement (8); refused for a tool without a motor\n"
        "  --fault-from N            frame faults start with frame N of a stream (3)\n"
        "  --quiet                   do not print the commands and frames\n"
        "  --frames                  print each data frame sent: number, depth count, time (ms)\n"
        "\n"
        "An unknown command sets the command-error bit (0x40) in the next status reply.\n"
        "\n"
        "Faults to try the program against, for example from the diagnostics panel or the\n"
        "setup window's firmware check:\n"
        "  vek-sim --tool-firmware \" \"            a tool whose firmware answer is blank\n"
        "  vek-sim --tool-firmware \"\"             a tool without firmware (no answer)\n"
        "  vek-sim --fault silent                 a box that answers nothing\n"
        "  vek-sim --fault stream-stops           a scan stream that goes quiet (time-out)\n"
        "  vek-sim --fault extra-start            more bytes waiting than a frame holds\n"
        "  vek-sim --model Vek2Plus --channels 21 more channels than a scan can hold\n"
        "  vek-sim --speed 6                      a moving winch: a depth preset is refused\n"
        "  vek-sim --fault unanswered-depth=3     depth requests left unanswered\n"
        "  vek-sim --tool K160 --fault motor-stall\n"
        "                                         a caliper arm that jams halfway open\n"
        "  vek-sim --tool K135 --fault stream-stops\n"
        "                                         a striker run whose stream goes quiet\n"
        "Killing vek-sim while it streams hangs up the line (\"Communications lost\").\n");
}

}  // namespace veksim
