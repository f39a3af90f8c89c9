// Result numbers of the text rasteriser, numbered as the platform's text library numbers its
// status values, so that the font code logs the names it always logged.
#pragma once

namespace rothmel::fonts {

enum gp_status_t : int {
    gp_ok = 0,
    gp_generic_error = 1,
    gp_invalid_parameter = 2,
    gp_out_of_memory = 3,
    gp_font_family_not_found = 14,
    gp_not_initialized = 18,
};

}  // namespace rothmel::fonts
