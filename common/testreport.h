#pragma once
// The test build's report file: a line per screen start, dialog open and
// close and menu layout, appended to "testreport.txt" in the per-user folder
// (ccErrorPath), so that end-to-end tests know what is up and where its
// buttons are without sleeping. Only a build configured with
// TARNWICK_TEST_REPORT writes it; elsewhere every call does nothing.
//
// A line is tab-separated fields: a kind and its values,
//   screen       NAME
//   button       OWNER  NAME  X  Y  W  H     (OWNER: a screen or a dialog's caption)
//   row          OWNER  TEXT  X  Y  W  H     (a file chooser's visible rows, as it opens)
//   dialog-open  CAPTION  ""  X  Y  W  H
//   dialog-ready CAPTION                    (its slide-in has ended: it takes input from now on)
//   dialog-close CAPTION  RESULT
//   level        SCREEN  LEVEL  PAGE         (a level chooser's selection and its page's first index)
//   level-start  MODE  LAYOUT FILE  CARD BACK
//   splash       shown                      (the splash's logo has faded in; written after that frame)
//   loading      STEP                       (a loading-bar step's frame; written after that frame)
//   overlay      show                       (the generating overlay starts its fade-in)
//   overlay      shown                      (its whole picture is on the screen; written after that frame)
//   mouse        BUTTON  down|up            (a tick saw the left (1) or right (2) button go down or up)
//   card-landed  PLACE                      (a card at rest: "waste" after a stock turn)
//   stock-key    turned|recycled|ignored    (what became of a press of D on the Klondike table)
//   stock-click  turned|recycled|ignored    (the same for a click on the stock's place)
//   background   change | changed           (the table's felt starts its cross-fade to the next
//                                            picture, every 150 s on the table; "changed" is
//                                            written after the first frame that shows it whole)
//   deal         start                      (a deal animation starts and blocks the table; written
//                                            after its first frame)
//   deal         end                        (the deal has ended and the table takes input)
//   cards-lifted  CARD  COUNT  X  Y          (a Klondike drag took up COUNT cards led by CARD,
//                                            "H2" for the two of hearts, lying at X, Y)
//   threads      COUNT                      (the threads of the process once the game has stopped
//                                            its own, just before it ends: 1, the main thread)
//   saved        NAME                       (a player file written whole: a saved game, a custom
//                                            layout, a player, the settings ("Tarnwick.ini"), the
//                                            config ("config.ini"), a level record ("*.ini");
//                                            NAME its file name)
//   klondike-deal  TABLEAU  STOCK           (a Klondike deal or reshuffle has given its values: the
//                                            layout's 28 cards and the stock's 24, "H2" for the two of
//                                            hearts, each list joined by blanks)
//   matching-table  LAYOUT  OPEN1  OPEN2     (a Matching table at rest when it changes: LAYOUT the
//                                            layout cards as NUMBER:SUIT:X:Y joined by blanks, OPEN1 and
//                                            OPEN2 the open stock cards as NUMBER:SUIT, "-" for none)
//   shown        fade-in | CAPTION | pausemenu
//                                           (written after the frame a screen's fade-in, the
//                                            arrival of the dialog of that caption, or the pause
//                                            menu's fade-in ended on)
//   page-shown   LEVEL                      (written after the first frame of a level chooser's page, LEVEL its first)
//   rows-settled highscore  ROWS            (written after the frame the last high-score row came to rest on;
//                                            ROWS the rows the table shows)
//   heap         BYTES                      (the bytes allocated and not yet freed, at most once a second
//                                            while the environment variable TARNWICK_TEST_HEAP is set)
//   test-click   VOLUME                     (the options screen's sound slider started a test click at VOLUME)
//   music        TRACK                      (the playlist started a track: "music1" or "music2")
//   sound-device lost | back                (the sound device went away; one could be opened again)
//   pointer      left | entered             (the pointer left the window or came back over it;
//                                            written after the first frame drawn since, each
//                                            crossing in its order: the last line is where it is)
//   pace-wait    MS                         (the longest wait for a refresh boundary so far, ms,
//                                            written when it grows: input cannot end such a wait)
//   rest-time    MS                         (the time the frame loop has waited at rest so far, ms,
//                                            written once every ten seconds of such waits: with no
//                                            input the game has had nothing to do for that long)
//   display      DRIVER  full|windowed  W  H (written after the first frame shown in a new state of
//                                            the window: the window system's driver ("x11",
//                                            "wayland"), the mode, the window's size in pixels)
//
// A line queued with TestReportAfterFrame is written once its frame is on
// the screen: presented, and taken by the window system (what a screenshot
// reads from then on is that frame). The lines of one frame keep their
// order; a line queued again while it is still the last of its kind for
// that frame is written once. When the environment variable
// TARNWICK_TEST_HOLD names such a line's kind and first value ("overlay
// shown"; several joined by ";"), the game stops itself (SIGSTOP) right after
// writing it, so that a test reads a frame that cannot change under it, and
// goes on when the test continues it (SIGCONT).
#include <cstddef>
#include <string>
#include <vector>

// True in the build that writes the report.
bool TestReportEnabled();
// Appends one line of fields joined by tabs; nothing before the per-user
// folder is known.
void TestReport(const std::vector<std::string>& fields);
// Queues a line for the end of the frame being drawn (see above).
void TestReportAfterFrame(const std::vector<std::string>& fields);
// A frame has been presented: the queued lines may now be written.
void TestReportFramePresented();
// Writes the queued lines, holding when asked, once a frame has been
// presented since they were queued (TestReportFramePresented); called after
// the window system's queue has been flushed. Several logic ticks may run
// between two frames: a line queued in one of them waits for the frame
// that shows it.
void TestReportShownFrame();
// Reports the number of threads the process has now.
void TestReportThreads();
// Reports the heap's live bytes when TARNWICK_TEST_HEAP is set and a second
// has passed since the last report (the frame loop calls it every pass).
void TestReportHeap();
// The bytes allocated and not yet freed: the sanitizer's own count where it
// runs (blocks freed and held back in its quarantine are not live), else the
// C library's.
size_t LiveHeapBytes();
// Reports a player file written whole (its file name).
void TestReportSaved(const std::string& path);
// A rectangle's four fields, whole pixels.
void TestReportRect(const std::string& kind, const std::string& owner, const std::string& name, float x, float y,
                    int w, int h);
