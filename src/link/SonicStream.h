#pragma once
// The sonic tool's frames off the box's line, each taken only once its bytes show it to be one
// frame the box sent whole and read in step with the box.
//
// This is the main run's rule (`ScanStream`: a frame is taken where every most economical reading
// of the bytes holds it whole) for a frame of one length with no length byte. Such a frame has no
// mark to begin a reading at but the stream's first byte: a reading holds the frames one behind
// the other from there, and bytes lost or added leave every frame behind them out of step, read
// from others' bytes, so no reading leaving fewer bytes outside frames holds a frame past them.
// Whether a frame is whole the next frame tells: read in step behind it (its marks where the box
// puts them), it shows every byte of the frame in its place. So a frame is taken once the next is
// shown in step, and one behind which the next is not is no frame any reading can keep: the
// stream ends there as out of step.
//
// A sonic frame is F = 3S + 24 bytes with no length byte and no mark to find its start by (the
// layout is in SonicScan.h). Its place in the stream is all that tells where it begins: the
// stream's first frame begins with the stream's first byte, and each frame where the one before
// ends. A byte lost or added on the line (a box cutting a frame short, a program held up while the
// terminal's buffer overflows, noise) puts every frame behind it out of step: its depth, time step
// and status are then read from a waveform's samples or a neighbour's fields, and since the tool's
// shots are alike, every frame read at one shift reads like the one before it. So the reader
// keeps the bytes it has read in step, from the stream's first on, and shows each frame in step by
// its marks, never by a frame that was itself read out of step:
//   - the stream's first frame by its own: its voltage and current words are 12-bit and its
//     status is the idle one;
//   - every later frame by the frame read in step before it: its words are 12-bit, its depth lies
//     within SonicInStepDepthCounts of that frame's, its time step is at least two thirds of the
//     tool's firing interval and, unless the frame before is the stream's first (whose step
//     counts from the start of the shots), within two thirds to three halves of that frame's
//     step; and the stream's second frame, which the run does not decode either, holds the idle
//     status as well.
// A frame is whole when the frame behind it is read in step, which puts its own status byte and
// the ten bytes behind it in their places: a frame the box cut short, even by one of those ten
// bytes, leaves the next out of step. Once the stream is over (Stop, a line that hung up), the
// frame at the front is whole when the bytes end where it ends, or when its status is the idle
// one and the part of the next frame behind it shows that frame in step as far as its marks have
// come. A frame is taken only once shown whole (one frame behind the line); bytes short of a
// frame are a frame on its way however long they stand. A frame not shown in step, or one behind
// which the next is not, ends the stream as out of step: its status, depth and current are not
// known to be the box's, and nothing of it is told or kept. Where the stream's first two frames
// follow each other by their marks but not both hold the idle status, the box may be reporting a
// fault as it starts (147 from its first shot) or bytes were lost or added: a shot read at one
// shift reads like the next, status place and all, so the bytes cannot tell which, and the
// stream's end says both (SonicRead::idleUnseen), naming no status.
//
// What no reader can tell from the bytes:
//   - bytes lost and as many added within one frame (a whole frame's worth lost across two frames
//     among them): the frames behind read in step, the one at the loss made up of two;
//   - a frame read out of step whose bytes at the marks' places happen to read as 12-bit words,
//     a depth near the frame before's and a time step alike (and, at the stream's start, as
//     12-bit words and the idle status): within some 19 m of the collar, four of the simulated
//     tool's shifts of a 1000- or 1500-sample shot a second so read, their status places 3, 5,
//     13 and 17;
//   - as the stream ends, a last frame the box cut within the ten bytes behind its status whose
//     rest the next frame's first bytes made up, the stream over before that frame's depth came.

#include <QtGlobal>

#include <vector>

#include "link/LineArrivals.h"
#include "platform/OneBasedBuffer.h"

// What a sonic frame read off the line holds where the box puts its marks.
struct SonicFrameMarks {
    qint32 depth = 0;     // the depth count
    qint64 timeStep = 0;  // 0.0001 s
    int voltageWord = 0;  // the 12-bit words of the tool voltage and current
    int currentWord = 0;
    int status = 0;
};
// The marks of the frame of `samples` samples in frame(1..): byte k at element k.
SonicFrameMarks sonicFrameMarks(const OneBasedBuffer<qint32>& frame, int samples);

// How far a frame's depth may lie from the frame before's, in the box's counts, for the two to be
// read in step: ten metres of a Vek4, where one shot of the fastest winch moves the tool a metre
// or two.
constexpr qint64 SonicInStepDepthCounts = 4096;

// Whether a frame is shown read in step by the frame read in step before it: its voltage and
// current words are 12-bit, its depth lies within SonicInStepDepthCounts of that frame's, its time
// step is at least two thirds of `shotSteps`, the tool's firing interval in the box's 0.0001 s (0:
// not known), since the box sends no two shots closer than the tool fires them, and, when
// `beforeTimed` (the frame before is not the stream's first), within two thirds to three halves of
// that frame's, or within a hundredth of a shot of a whole number of shots (a line that drops the
// shots finding it busy passes on every third or fourth, and one that stood drops more; the step
// counts from the frame sent before). A frame read a byte
// or more off takes those fields from its neighbours' bytes (a waveform's samples, the depth's own
// bytes, the voltage) and its status byte from the unused word or the ten bytes behind it; a
// status it shows is not known to be the box's.
bool sonicFrameShownInStep(const SonicFrameMarks& frame, const SonicFrameMarks& before,
                           bool beforeTimed = true, qint64 shotSteps = 0);
// Whether a frame's voltage and current words are 12-bit, as in every frame read in step.
bool sonicFrameWordsSound(const SonicFrameMarks& frame);

enum class SonicOutcome {
    Nothing,    // no frame shown whole yet: one on its way, or waiting for the next one's marks
    Frame,      // a frame shown whole and in step, in buffer(1..length)
    OutOfStep,  // the frame at the front is not shown in step, or the one behind it is not
};

struct SonicRead {
    SonicOutcome outcome = SonicOutcome::Nothing;
    int number = 0;   // Frame: its number in the stream, 1 = the first
    int waiting = 0;  // bytes read or waiting and not taken
    // OutOfStep: the stream's first two frames follow each other by their marks, but not both
    // hold the idle status.
    bool idleUnseen = false;
    // Frame: when the look that read its last byte found it, though it is taken only once the
    // next one's marks came (at Stop, however long after): the speed measurement tells by it a
    // gap the box's clock did not count.
    quint32 arrivedAt = 0;
};

class SonicStream {
  public:
    // Frames of `samples` samples a waveform, the tool firing every `firingRate` seconds.
    SonicStream(int samples, float firingRate);

    // One look at the box's port (`linkState().VekPort`): the bytes waiting are read on behind
    // those held. Returns the bytes held then, or -1 when the line has hung up.
    int look();
    // The frame at the front, when what was read decides it.
    SonicRead take(OneBasedBuffer<qint32>& buffer);
    // The stream is over (Stop, a line that hung up): as `take`, and the frame at the front with
    // nothing more to come.
    SonicRead takeLast(OneBasedBuffer<qint32>& buffer);

    int held() const { return int(bytes_.size() - head_); }
    // When a look last found bytes (the start before any came). A frame of thousands of samples
    // on a slow line comes in over seconds, byte after byte.
    quint32 lastArrival() const { return lastArrival_; }
    // The box's newest depth count: that of the frame at the front once its marks have shown it in
    // step behind the frame taken before it, which is as soon as that one is taken. False until a
    // frame was taken.
    bool newestDepth(qint32& count) const;

  private:
    SonicFrameMarks marksAt(int start) const;
    // Whether the marks of the next frame, as far as they have come, show it in step behind the
    // front frame.
    bool nextFollowsAsFarAsRead() const;
    // Whether the frame holds the box's idle status.
    static bool idle(const SonicFrameMarks& frame);
    // Whether the front frame is known read in step; the stream's first frame is shown so by its
    // own words and status.
    bool frontInStep();
    // Takes the front frame into buffer(1..length); `nextShown`: the frame behind it is read in
    // step.
    SonicRead give(OneBasedBuffer<qint32>& buffer, bool nextShown);

    int samples_;
    int length_;
    // The firing interval in the box's 0.0001 s (0: none set, or longer than its time step
    // counts).
    qint64 shotSteps_;
    std::vector<int> bytes_;
    size_t head_ = 0;
    int taken_ = 0;            // frames taken so far
    bool frontShown_ = false;  // the front frame is known read in step
    quint32 lastArrival_;
    LineArrivals arrivals_;
};
