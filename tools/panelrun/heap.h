// The process's memory policy for drawing.
#pragma once

namespace panelrun {

// Drawing a panel reads every bitmap it shows and makes a picture of every gauge: tens of
// megabytes, touched once each. In 4 KiB pages the page faults of that first touch cost more
// than the drawing itself on a virtual machine. This keeps the C heap in one region that is
// never handed back to the system, shared by every thread, and asks for it to be backed by huge
// pages where the system offers them. Does nothing where it cannot.
void prepare_heap_for_drawing();

}  // namespace panelrun
