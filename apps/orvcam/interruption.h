// Ctrl-C (SIGINT) and SIGTERM during a grab: the first one only raises a flag that the grab's
// wait looks at, so the tool stops grabbing, settles its files and prints its summary; a
// second one ends the process as the signal does by default.
#pragma once

namespace OrvCam {

void CatchInterruptions();
bool WasInterrupted();

}  // namespace OrvCam
