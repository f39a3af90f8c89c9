/*
 * Fills the puppets' effect links. The smoke links turn a bare array of three floats into the
 * vector the spawners take; catalogue effects go straight to PlayPuppetEffect.
 */
#include "game/puppet_links.h"

#include "effects/classes/field_markers.h"
#include "game/catalogue_body.h"
#include "presentation/puppet/puppet.h"

void InstallPuppetLinks()
{
    rothmel::puppet::links_t& links = rothmel::puppet::Links();
    links.smoke_puff = [](const float position[3], float size) {
        SpawnSmokePuff(D3DXVECTOR3(position[0], position[1], position[2]), size);
    };
    links.smoke_cloud = [](const float position[3], float size) {
        SpawnSmokeCloud(D3DXVECTOR3(position[0], position[1], position[2]), size);
    };
    links.play_effect = PlayPuppetEffect;
}
