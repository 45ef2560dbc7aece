/*
 * Drives coroutine routines through whole frames of a Runtime and checks when they run, wait,
 * resume, fail and give back their memory. The fixture puts one Host component in a scene; its
 * coroutine members write notes stamped with the frame number, which tests compare after stepping
 * the loop. Starting a routine runs it to its first wait straight away, while later steps happen
 * in a routines pass that follows Update in the frame. Guards inside several coroutines count
 * destroyed frames, so a real stop can be told from a routine that merely went quiet. The block
 * pool for coroutine frames is also tested directly.
 */
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/Core/Runtime.h"
#include "engine/Core/Scene.h"
#include "engine/Core/Time.h"
#include "engine/Log/Log.h"
#include "engine/Routines/RoutineFramePool.h"
#include "engine/Routines/RoutineScheduler.h"

using namespace Engine;

namespace {

// Counts its own destruction: proves a stopped routine's frame (and its children) really went.
struct FrameGuard {
    // The counter is borrowed, so it must outlive the coroutine frame that holds the guard.
    int* destroyed;
    ~FrameGuard() { ++*destroyed; }
};

class Host : public Component {
  public:
    std::vector<std::string> log;
    // Stays -1 until a wait has ended; zero would not do as the idle mark, because frame 0 is a
    // real frame number.
    int64_t resumedFrame = -1;
    int destroyedFrames = 0;
    bool flag = false;
    float startInUpdate = -1.0f;  // when set, Update starts a WaitForSeconds of this length
    RoutineHandle fromUpdate;

    // A note "s1" written before the first step becomes "s1@0", so one string comparison checks
    // both the order and the frame.
    void Note(std::string s) { log.push_back(s + "@" + std::to_string(Time::frameCount())); }

    Routine WaitThenNote(float seconds) {
        co_await WaitForSeconds{seconds};
        resumedFrame = Time::frameCount();
    }
    // The tag is taken by value because the coroutine frame keeps its own copy of a parameter; a
    // reference to the caller's temporary string would dangle after the first wait.
    Routine Steps(std::string tag) {
        // Lives in the coroutine frame, so its destructor runs when the body ends and also when a
        // stop destroys the suspended frame.
        FrameGuard g{&destroyedFrames};
        Note(tag + "1");
        co_await NextFrame{};
        Note(tag + "2");
        co_await NextFrame{};
        Note(tag + "3");
    }
    Routine Forever(std::string tag) {
        FrameGuard g{&destroyedFrames};
        for (;;) {
            Note(tag);
            co_await NextFrame{};
        }
    }
    Routine Child(bool waits) {
        FrameGuard g{&destroyedFrames};
        Note("c1");
        if (waits)
            co_await NextFrame{};
        Note("c2");
    }
    Routine Parent(bool childWaits) {
        FrameGuard g{&destroyedFrames};
        Note("p1");
        // The child runs inside the parent's own step. If it ends without waiting, the parent
        // carries on in that same step; otherwise the parent stays suspended until the child's
        // last step.
        co_await Child(childWaits);
        Note("p2");
        co_await NextFrame{};
        Note("p3");
    }
    Routine Grandchild() {
        FrameGuard g{&destroyedFrames};
        Note("g1");
        co_await WaitForSeconds{0.2f};
        Note("g2");
    }
    Routine Middle() {
        Note("m1");
        co_await Grandchild();
        Note("m2");
        co_await NextFrame{};
        Note("m3");
    }
    // The second Middle begins in the step in which the first one ends, so frame 3 logs both "m3"
    // and "m1". Neither Top nor Middle holds a guard, so destroyedFrames counts just the
    // Grandchild frames here.
    Routine Top() {
        co_await Middle();
        co_await Middle();
        Note("t");
    }
    Routine Throws() {
        // Waiting first makes the exception surface in a later pass rather than inside the
        // StartRoutine call.
        co_await NextFrame{};
        throw std::runtime_error("boom");
    }
    Routine CatchesChild() {
        try {
            // The child's exception is rethrown at this co_await, even though the child had been
            // suspended in between, so an ordinary try block around it works.
            co_await Throws();
        } catch (const std::exception& e) {
            Note(std::string("caught ") + e.what());
        }
    }
    Routine Counter(int* count) {
        for (;;) {
            ++*count;
            co_await NextFrame{};
        }
    }
    Routine Starter() {
        co_await NextFrame{};
        Note("outer");
        StartRoutine(Steps("inner"));
        co_await NextFrame{};
    }
    // Takes a pointer because the handle exists only once StartRoutine has returned. The wait
    // before Stop gives the caller time to assign it.
    Routine StopsItself(RoutineHandle* self) {
        Note("a");
        co_await NextFrame{};
        self->Stop();
        Note("b");  // still runs: the routine ends at its next wait
        co_await NextFrame{};
        Note("never");
    }
    Routine DeactivatesOwnObject() {
        FrameGuard g{&destroyedFrames};
        co_await NextFrame{};
        gameObject()->SetActive(false);
        Note("after deactivate");
        co_await NextFrame{};
        Note("never");
    }

    void Update() override {
        // Zero is a valid length, so the idle mark is negative. Writing it back after the start
        // keeps the next Update from starting a second wait.
        if (startInUpdate >= 0.0f) {
            fromUpdate = StartRoutine(WaitThenNote(startInUpdate));
            startInUpdate = -1.0f;
        }
    }
};

// Records its id at the start as well as in each pass, so tests clear the list before the pass
// they want to look at.
Routine Tag(std::vector<int>* seen, int id) {
    for (;;) {
        seen->push_back(id);
        co_await NextFrame{};
    }
}

Routine Tick(int* count) {
    ++*count;
    co_await NextFrame{};
}

// Member order matters: each initialiser uses the member before it, and destruction in reverse
// lets the scene go while its runtime still exists.
class Routines : public ::testing::Test {
  protected:
    Runtime runtime;
    Scene scene{runtime, "Test"};
    GameObject* go = scene.CreateGameObject("Host");
    Host* host = go->AddComponent<Host>();

    void Step(int frames, float dt = 0.1f) {
        for (int i = 0; i < frames; ++i)
            runtime.loop().Step(dt);
    }
    std::vector<std::string>& log() { return host->log; }
};

TEST_F(Routines, StartRunsToTheFirstWaitAndResumesNextFrame) {
    RoutineHandle h = host->StartRoutine(host->Steps("s"));
    EXPECT_EQ(log(), (std::vector<std::string>{"s1@0"}));
    EXPECT_TRUE(h.IsRunning());
    Step(2);
    EXPECT_EQ(log(), (std::vector<std::string>{"s1@0", "s2@1", "s3@2"}));
    EXPECT_FALSE(h.IsRunning()) << "a finished routine's handle is inert";
    // Calls on a finished routine's handle must do nothing; the guard count of 1 below shows that
    // the frame was not destroyed a second time.
    h.Stop();
    h.Pause();
    EXPECT_EQ(host->destroyedFrames, 1);
}

// One row of the table: a wait length, a fixed frame time, and the frame in which the wait must
// end, with -1 for not at all.
struct SecondsCase {
    float wait;
    float dt;
    int64_t expectedFrame;
};

TEST_F(Routines, WaitForSecondsCompletesInTheFirstFrameReachingItsTime) {
    // Started between frames: every following frame's time counts.
    const SecondsCase cases[] = {
        {0.3f, 0.1f, 3},
        {1.0f, 0.1f, 10},
        {0.5f, 1.0f / 60.0f, 30},
        {0.25f, 0.1f, 3},
        {0.0f, 0.1f, 1},
        {-1.0f, 0.1f, 1},
        {std::numeric_limits<float>::quiet_NaN(), 0.1f, 1},
        {std::numeric_limits<float>::infinity(), 0.1f, -1},  // never ends
    };
    // Each row needs a fresh Runtime because the expected frame is counted from zero. A wait of
    // 0.25 at 0.1 per frame has 0.2 after two frames and 0.3 after three, hence frame 3; zero,
    // negative and NaN waits still take one frame.
    for (const SecondsCase& c : cases) {
        Runtime rt;
        Scene sc{rt, "S"};
        Host* h = sc.CreateGameObject("H")->AddComponent<Host>();
        h->StartRoutine(h->WaitThenNote(c.wait));
        // The cap of 100 frames ends the loop for the infinite wait, whose resumedFrame is then
        // still -1 as the table expects.
        for (int i = 0; i < 100 && h->resumedFrame < 0; ++i)
            rt.loop().Step(c.dt);
        EXPECT_EQ(h->resumedFrame, c.expectedFrame) << "wait " << c.wait << " dt " << c.dt;
    }
}

TEST_F(Routines, WaitStartedInUpdateGetsNoTimeFromItsOwnFrame) {
    Step(1);
    host->startInUpdate = 0.3f;
    Step(1);  // frame 2 starts the wait in Update
    EXPECT_TRUE(host->fromUpdate.IsRunning());
    // Frame 2 adds nothing to the wait, so 0.3 seconds are made up of frames 3, 4 and 5. Counting
    // frame 2 as well would end it at frame 4.
    Step(3);
    EXPECT_EQ(host->resumedFrame, 5);

    host->startInUpdate = 0.0f;
    Step(1);
    EXPECT_EQ(host->resumedFrame, 6) << "a zero wait from Update ends in that frame's routines phase";
}

TEST_F(Routines, TimeScaleZeroHoldsScaledWaitsButNotFrames) {
    int frames = 0;
    host->StartRoutine(host->WaitThenNote(0.2f));
    host->StartRoutine(host->Counter(&frames));
    Time::SetTimeScale(0.0f);
    // The counter ran once at its start and once in each of 50 frames, giving 51, while the 0.2
    // second wait gained nothing. At normal scale it then needs frames 51 and 52.
    Step(50);
    EXPECT_EQ(host->resumedFrame, -1);
    EXPECT_EQ(frames, 51);
    Time::SetTimeScale(1.0f);
    Step(2);
    EXPECT_EQ(host->resumedFrame, 52);
}

TEST_F(Routines, WaitUntilIsCheckedOncePerFrame) {
    int checks = 0;
    // The lambda takes its inputs as parameters, which are copied into the coroutine frame.
    // Captures would stay in the closure object instead and be reached through it after each wait.
    auto waiter = [](Host* h, int* checks) -> Routine {
        co_await WaitUntil{[h, checks] {
            ++*checks;
            return h->flag;
        }};
        h->Note("go");
        // A condition that already holds still yields to the next frame rather than spinning.
        for (int i = 0; i < 3; ++i)
            co_await WaitUntil{[] { return true; }};
        h->Note("done");
    };
    host->StartRoutine(waiter(host, &checks));
    EXPECT_EQ(checks, 0) << "not checked at the moment of waiting";
    Step(3);
    EXPECT_EQ(checks, 3);
    host->flag = true;
    Step(1);
    // The flag lets the first wait through in frame 4; the three conditions that are already true
    // then take frames 5, 6 and 7.
    Step(3);
    EXPECT_EQ(log(), (std::vector<std::string>{"go@4", "done@7"}));
}

TEST_F(Routines, ChildRunsAtOnceAndParentResumesInTheSamePass) {
    host->StartRoutine(host->Parent(true));
    EXPECT_EQ(log(), (std::vector<std::string>{"p1@0", "c1@0"}));
    Step(2);
    EXPECT_EQ(log(), (std::vector<std::string>{"p1@0", "c1@0", "c2@1", "p2@1", "p3@2"}));
    // One guard from the parent and one from the child.
    EXPECT_EQ(host->destroyedFrames, 2);

    log().clear();
    host->StartRoutine(host->Parent(false));
    EXPECT_EQ(log(), (std::vector<std::string>{"p1@2", "c1@2", "c2@2", "p2@2"})) << "a child without waits";
}

TEST_F(Routines, NestedChildrenResumeTheInnermostFrameAndStopWithTheRoot) {
    host->StartRoutine(host->Top());
    // Each Middle takes three frames: two for the 0.2 second wait in its Grandchild and one for
    // its own NextFrame. Two of them end at frame 6, where "t" follows at once.
    Step(6);
    EXPECT_EQ(log(), (std::vector<std::string>{"m1@0", "g1@0", "g2@2", "m2@2", "m3@3", "m1@3", "g1@3", "g2@5",
                                               "m2@5", "m3@6", "t@6"}));
    EXPECT_EQ(host->destroyedFrames, 2);

    host->StartRoutine(host->Top());
    Step(1);
    host->StopAllRoutines();
    EXPECT_EQ(host->destroyedFrames, 3) << "the waiting grandchild goes with its root";
    EXPECT_EQ(runtime.Get<RoutineScheduler>().count(), 0u);
}

TEST_F(Routines, ExceptionInChildReachesParentAndUncaughtOnesAreLogged) {
    host->StartRoutine(host->CatchesChild());
    Step(1);
    EXPECT_EQ(log(), (std::vector<std::string>{"caught boom@1"}));

    LogCapture capture;
    RoutineHandle h = host->StartRoutine(host->Throws());
    auto badWait = [](int* destroyed) -> Routine {
        FrameGuard g{destroyed};
        // Throws from the condition, which the scheduler evaluates outside the coroutine body. The
        // routine must still end and its guard run, and the error is logged with a different text
        // that does not name the host.
        co_await WaitUntil{[]() -> bool { throw std::runtime_error("bad condition"); }};
    };
    RoutineHandle w = host->StartRoutine(badWait(&host->destroyedFrames));
    Step(1);
    EXPECT_FALSE(h.IsRunning());
    EXPECT_FALSE(w.IsRunning());
    EXPECT_EQ(host->destroyedFrames, 1);
    EXPECT_EQ(capture.Lines(LogLevel::Error),
              (std::vector<std::string>{"A routine of 'Host' stopped on an exception: boom",
                                        "A routine's wait condition threw: bad condition"}));
}

TEST_F(Routines, ResumeInStartOrderAndStartsDuringThePassWaitForTheNext) {
    RoutineHandle a = host->StartRoutine(host->Forever("A"));
    RoutineHandle b = host->StartRoutine(host->Forever("B"));
    host->StartRoutine(host->Forever("C"));
    Step(1);
    // Leaves a gap in the middle of the order, which D must not fill even if it takes over B's
    // storage.
    b.Stop();
    host->StartRoutine(host->Forever("D"));  // runs after C, wherever it is stored
    log().clear();
    Step(1);
    EXPECT_EQ(log(), (std::vector<std::string>{"A@2", "C@2", "D@2"}));

    host->StopAllRoutines();
    log().clear();
    host->StartRoutine(host->Starter());
    Step(2);
    // Started inside frame 3's pass: its first step ran at once, its next waits for frame 4.
    EXPECT_EQ(log(), (std::vector<std::string>{"outer@3", "inner1@3", "inner2@4"}));
}

TEST_F(Routines, ManyStopsAndStartsKeepStartOrder) {
    std::vector<int> seen;
    std::vector<RoutineHandle> handles;
    for (int i = 0; i < 300; ++i)
        handles.push_back(host->StartRoutine(Tag(&seen, i)));
    Step(1);
    // Keeps the 100 multiples of three; with the 100 started next, that makes the 200 live
    // routines checked below.
    for (int i = 0; i < 300; ++i)
        if (i % 3 != 0)
            handles[static_cast<size_t>(i)].Stop();
    for (int i = 300; i < 400; ++i)
        handles.push_back(host->StartRoutine(Tag(&seen, i)));  // may take the stopped ones' storage
    std::vector<int> expected;
    for (int i = 0; i < 400; ++i)
        if (i >= 300 || i % 3 == 0)
            expected.push_back(i);
    seen.clear();
    Step(1);
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(runtime.Get<RoutineScheduler>().count(), 200u);
    // Looks at the old handles after newcomers may have taken over their storage, since a reused
    // place must not make an old handle report running again.
    for (int i = 0; i < 300; ++i) {
        if (i % 3 != 0) {
            ASSERT_FALSE(handles[static_cast<size_t>(i)].IsRunning())
                << "a stopped routine's handle stays inert";
        }
    }

    // Inside the pass: a routine stops one later in the order (it must not run) and starts one.
    auto stopper = [](RoutineHandle* victim, Host* h, std::vector<int>* seen) -> Routine {
        // This wait also lets the test assign victim, which is started after the stopper and is
        // still empty when the stopper first runs.
        co_await NextFrame{};
        victim->Stop();
        h->StartRoutine(Tag(seen, 2000));
    };
    RoutineHandle victim;
    host->StartRoutine(stopper(&victim, host, &seen));
    victim = host->StartRoutine(Tag(&seen, 1000));
    seen.clear();
    Step(1);
    // The new Tag logs 2000 during its start, inside the stopper's step. The stopper was started
    // after ids 0 to 399, so 2000 comes last, and 1000 is missing because its routine was stopped
    // before its turn.
    expected.push_back(2000);
    EXPECT_EQ(seen, expected);
    seen.clear();
    Step(1);
    EXPECT_EQ(seen, expected) << "the routine started in the pass runs from the next one, last";
}

// Between passes routines end and start in every mix: sometimes few enough that the ended
// ones wait in the order list for the pass's sweep (newcomers take fresh storage), sometimes a
// third of the list, so a start sweeps first and takes theirs. Either way every pass
// runs the live routines in start order, and an ended routine's handle never comes back to life.
TEST_F(Routines, StartsAndEndsBetweenPassesKeepStartOrder) {
    std::vector<int> seen, live;
    std::vector<RoutineHandle> handles;
    std::vector<RoutineHandle> ended;
    // A fixed seed makes the mix of stops and starts the same on each run, so a failing frame
    // number can be reproduced.
    std::mt19937 random(5);
    int next = 0;
    // An id is also the index of its handle, so handles only grows. live is appended to and erased
    // from without reordering, which keeps it in start order and lets it serve as the expected
    // result.
    auto start = [&] {
        handles.push_back(host->StartRoutine(Tag(&seen, next)));
        live.push_back(next++);
    };
    for (int i = 0; i < 200; ++i)
        start();
    for (int frame = 0; frame < 80; ++frame) {
        // Mostly a handful, now and then a third of the list.
        const size_t stops = frame % 9 == 4 ? live.size() / 3 : random() % 6;
        // The emptiness check comes before the draw, because a remainder by a live count of zero
        // would be undefined.
        for (size_t k = 0; k < stops && !live.empty(); ++k) {
            const size_t at = random() % live.size();
            RoutineHandle& h = handles[static_cast<size_t>(live[at])];
            h.Stop();
            ended.push_back(h);
            live.erase(live.begin() + static_cast<std::ptrdiff_t>(at));
        }
        // The 60 extra starts make up for the large stop in the same round, so the list does not
        // shrink away over the 80 frames.
        const int starts = static_cast<int>(random() % 6) + (frame % 9 == 4 ? 60 : 0);
        for (int k = 0; k < starts; ++k)
            start();
        seen.clear();
        Step(1);
        ASSERT_EQ(seen, live) << "frame " << frame;
        ASSERT_EQ(runtime.Get<RoutineScheduler>().count(), live.size());
    }
    for (const RoutineHandle& h : ended)
        ASSERT_FALSE(h.IsRunning()) << "an ended routine's handle stays inert";
}

TEST_F(Routines, AwaitingAChildEveryFrameReusesPooledFrames) {
    // The counters are shared by the whole process, so the checks compare with this baseline
    // instead of zero.
    const RoutineFramePool::Stats before = RoutineFramePool::stats();
    int count = 0;
    auto loop = [](int* count) -> Routine {
        for (;;)
            co_await Tick(count);
    };
    for (int i = 0; i < 50; ++i)
        host->StartRoutine(loop(&count));
    // A few frames let the pool grow to what this load needs before its chunk count is taken as
    // the limit.
    Step(3);
    const RoutineFramePool::Stats warm = RoutineFramePool::stats();
    Step(20);
    // Each of the 50 loops counts once at its start and once in each of 23 frames. A finished Tick
    // is replaced by a new one in the same pass, so framesInUse is the same between frames.
    EXPECT_EQ(count, 50 * 24);
    EXPECT_EQ(RoutineFramePool::stats().chunks, warm.chunks) << "no new memory once warm";
    EXPECT_EQ(RoutineFramePool::stats().framesInUse, warm.framesInUse);
    host->StopAllRoutines();
    EXPECT_EQ(RoutineFramePool::stats().framesInUse, before.framesInUse) << "every frame went back";
}

TEST(RoutineFramePoolBlocks, FitTheirSizeAndComeBackOnFree) {
    const RoutineFramePool::Stats before = RoutineFramePool::stats();
    // Many of these are pairs on and just past a power of two, such as 32 and 33, where a rounding
    // mistake would hand out too small a block.
    const size_t sizes[] = {1, 32, 33, 64, 65, 500, 512, 513, 1024, 1025, 4096, 4097, 100000};
    for (size_t n : sizes) {
        void* a = RoutineFramePool::Allocate(n);
        std::memset(a, 0xab, n);  // a block smaller than asked for shows up under the sanitizers
        EXPECT_EQ(reinterpret_cast<uintptr_t>(a) % alignof(std::max_align_t), 0u) << n;
        void* b = RoutineFramePool::Allocate(n);
        std::memset(b, 0xcd, n);
        EXPECT_NE(a, b);
        // Filling b must leave the last byte of a unchanged; for 33 that is byte 32. A different
        // value would mean that the two blocks overlap.
        EXPECT_EQ(static_cast<unsigned char*>(a)[n - 1], 0xab) << n;
        // Free is given the size that was asked for. Freeing a last makes it the block the next
        // Allocate of this size must return, which is checked up to the largest class.
        RoutineFramePool::Free(b, n);
        RoutineFramePool::Free(a, n);
        if (n <= RoutineFramePool::kLargestClass) {
            void* again = RoutineFramePool::Allocate(n);
            EXPECT_EQ(again, a) << "the last block freed is the next one given, size " << n;
            RoutineFramePool::Free(again, n);
        }
    }
    EXPECT_EQ(RoutineFramePool::stats().framesInUse, before.framesInUse);
    EXPECT_EQ(RoutineFramePool::stats().largeInUse, before.largeInUse);
}

TEST_F(Routines, StopOneStopAllAndStopFromInside) {
    RoutineHandle a = host->StartRoutine(host->Forever("A"));
    RoutineHandle b = host->StartRoutine(host->Parent(true));  // suspended inside its child
    host->StopRoutine(a);
    EXPECT_FALSE(a.IsRunning());
    EXPECT_EQ(host->destroyedFrames, 1);
    // b was suspended in its child, so stopping it destroys two guarded frames and takes the count
    // from 1 to 3.
    host->StopAllRoutines();
    EXPECT_FALSE(b.IsRunning());
    EXPECT_EQ(host->destroyedFrames, 3) << "parent and child frames both destroyed";
    EXPECT_EQ(runtime.Get<RoutineScheduler>().count(), 0u);

    log().clear();
    RoutineHandle self;
    self = host->StartRoutine(host->StopsItself(&self));
    Step(3);
    EXPECT_EQ(log(), (std::vector<std::string>{"a@0", "b@1"}));
    EXPECT_FALSE(self.IsRunning());
}

TEST_F(Routines, StopRoutineIgnoresAnotherComponentsRoutine) {
    Host* other = scene.CreateGameObject("Other")->AddComponent<Host>();
    RoutineHandle h = other->StartRoutine(other->Forever("O"));
    RoutineHandle copy = h;
    // Passes a copy so that the check below reads a handle StopRoutine was not given.
    host->StopRoutine(copy);
    EXPECT_TRUE(h.IsRunning());
}

TEST_F(Routines, PauseKeepsStateAndTheWaitsProgress) {
    int count = 0;
    RoutineHandle counter = host->StartRoutine(host->Counter(&count));
    RoutineHandle wait = host->StartRoutine(host->WaitThenNote(1.0f));
    // The wait gathers 0.5 seconds here, nothing during the 20 paused frames, and 0.4 in the four
    // after Resume. Frame 30 brings the last 0.1.
    Step(5);
    EXPECT_EQ(count, 6);
    counter.Pause();
    wait.Pause();
    EXPECT_TRUE(counter.IsPaused());
    EXPECT_TRUE(counter.IsRunning());
    Step(20);
    EXPECT_EQ(count, 6);
    EXPECT_EQ(host->resumedFrame, -1);
    counter.Resume();
    wait.Resume();
    Step(4);
    EXPECT_EQ(count, 10);
    EXPECT_EQ(host->resumedFrame, -1) << "paused time does not count";
    Step(1);
    EXPECT_EQ(host->resumedFrame, 30);
}

TEST_F(Routines, RoutinesEndWithTheirComponent) {
    RoutineHandle a = host->StartRoutine(host->Forever("A"));
    go->SetActive(false);
    EXPECT_FALSE(a.IsRunning()) << "deactivation stops routines";
    EXPECT_EQ(host->destroyedFrames, 1);

    LogCapture capture;
    // A start on an inactive object returns a handle that is not running and logs a warning
    // instead of throwing.
    EXPECT_FALSE(host->StartRoutine(host->Forever("X")).IsRunning());
    EXPECT_EQ(capture.Count(LogLevel::Warning), 1u);
    go->SetActive(true);

    // Deactivating from inside its own step: the code runs on to its wait, then the frame goes.
    log().clear();
    RoutineHandle d = host->StartRoutine(host->DeactivatesOwnObject());
    Step(2);
    EXPECT_FALSE(d.IsRunning());
    EXPECT_EQ(log(), (std::vector<std::string>{"after deactivate@1"}));
    go->SetActive(true);

    Ref<Host> ref(host);
    RoutineHandle b = host->StartRoutine(host->Forever("B"));
    // The component is gone after the next frame, so from here on the test uses ref and b, and no
    // longer host or go.
    Object::Destroy(go);
    Step(1);
    EXPECT_FALSE(ref);
    EXPECT_FALSE(b.IsRunning());
    EXPECT_EQ(runtime.Get<RoutineScheduler>().count(), 0u);
}

TEST(RoutineHandles, OutliveTheirRuntime) {
    // Declared outside the block, like the counter the routine writes to, so that both outlive the
    // runtime.
    RoutineHandle h;
    int count = 0;
    {
        Runtime rt;
        auto loop = [](int* c) -> Routine {
            for (;;) {
                ++*c;
                co_await NextFrame{};
            }
        };
        h = rt.Get<RoutineScheduler>().Start(loop(&count));  // a service's routine: no owner
        rt.loop().Step(0.1f);
        EXPECT_TRUE(h.IsRunning());
        EXPECT_EQ(h.owner(), nullptr);
    }
    // One count from the start and one from the single frame; destroying the runtime does not run
    // the loop again.
    EXPECT_EQ(count, 2);
    EXPECT_FALSE(h.IsRunning());
    h.Stop();
    h.Resume();
}

}  // namespace
