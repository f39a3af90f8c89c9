/*
 * Ties a place in the shared curve's user count to an object's lifetime, with a field fade at its
 * end.
 */
#include "effects/framework/effect_camera_user.h"

#include "effects/framework/effect_camera_curve.h"
#include "effects/framework/screen_effects.h"

EffectCameraUser::EffectCameraUser() { ++EffectCameraCurve::Instance().users; }

EffectCameraUser::~EffectCameraUser()
{
    EffectCameraCurve::Instance().RemoveUser();
    NewFieldFade(1.0, 1.0f, 0.0);
}
