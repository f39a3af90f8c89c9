/*
 * Installs the camp's own services, then points its two listener links at the system menus' add
 * and remove functions.
 */
#include "game/camp_links.h"

#include "camp/camp_links.h"
#include "camp/camp_services.h"
#include "system/menus/toplevel_listeners.h"

void InstallCampLinks()
{
    rothmel::camp::InstallCampServices();
    rothmel::camp::camp_links_t& links = rothmel::camp::CampLinks();
    links.add_toplevel_listener = rothmel::sysmenu::AddToplevelListener;
    links.remove_toplevel_listener = rothmel::sysmenu::RemoveToplevelListener;
}
