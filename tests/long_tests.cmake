# The tests of the layers' programs that take a second or more, with about how many seconds:
# ctest starts the longest first, ahead of the many short ones, also in a build tree that has no
# timings of an earlier run yet (a fresh clone, CI), where it would otherwise start them in the
# order they are listed. A name that matches no test is passed over by ctest.
set_tests_properties(
    Scans/StartUpMemoryTest.EveryLimitGivesTheReportOrAWholeRun/AtTerminal PROPERTIES COST 13)
set_tests_properties(TaglineWriteTest.LockHeldLongIsSaidThenWaitedFor PROPERTIES COST 3)
set_tests_properties(
    Scans/StartUpMemoryTest.EveryLimitGivesTheReportOrAWholeRun/Piped
    CollectRunTest.MemoryThatRunsOutIsToldNeverAnAbort
    PROPERTIES COST 2)
set_tests_properties(
    TaglineWriteTest.UnlockedAppenderLosesNothing
    Signals/SignalDuringWriteTest.LeavesOnlyWholeLines/Quit
    Signals/SignalDuringWriteTest.LeavesOnlyWholeLines/Hangup
    Signals/SignalDuringWriteTest.LeavesOnlyWholeLines/Interrupt
    Signals/SignalDuringWriteTest.LeavesOnlyWholeLines/Terminate
    Signals/SignalDuringWriteTest.LeavesOnlyWholeLines/Kill
    HeldKeysTest.AnUnclosedPasteEndsAfterASecond
    RunEndingTest.OutOfMemoryIsReportedLikeAnyFailure
    TaglineWriteTest.CtrlCWhileWaitingForTheLockEndsTheCommand
    PROPERTIES COST 1)
