/*
 * Defines the protocol file's name and the page-number text of the printout.
 */
#include "protocol/protocoltexts.h"

namespace orthavion::texts {

const std::string_view kProtocolFileName = "Trafoprotokoll.txt";

std::string PageNumberText(int page, int pages) {
  return "Seite " + std::to_string(page) + " von " + std::to_string(pages);
}

}  // namespace orthavion::texts
