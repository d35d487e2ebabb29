#pragma once
// The program's five windows. Start-up creates each once, in this order, and they live until
// the program ends; a closed module window is only hidden, so its controls keep their contents.

class TQMK_LS;
class TBoxschrift;
class TTNL;
class TTNS;
class TTNP;

struct fenster {
    TQMK_LS* QMK_LS = nullptr;          // main window
    TBoxschrift* Boxschrift = nullptr;  // worksheet dialog
    TTNL* TNL = nullptr;                // exercise set-up dialog
    TTNS* TNS = nullptr;                // typing window
    TTNP* TNP = nullptr;                // protocol dialog
};
