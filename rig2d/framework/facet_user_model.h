// One loaded character: mold, model, motion and expression queues, placement, pose, look-at
// point, physics, user data and renderer, with a loader for each file kind and hit testing.
#pragma once
#include <cstddef>
#include <cstdint>

#include "rig2d/framework/facet_expression.h"
#include "rig2d/framework/facet_matrix.h"
#include "rig2d/framework/facet_model.h"
#include "rig2d/framework/facet_motion.h"
#include "rig2d/framework/facet_physics.h"
#include "rig2d/framework/facet_pose.h"
#include "rig2d/framework/facet_renderer.h"
#include "rig2d/framework/facet_target_point.h"
#include "rig2d/framework/facet_user_data.h"
#include "rig2d/framework/motion_queue.h"

namespace Rig2D::Facet::Framework {

// An animation helper the user model may own (eye blink, breath); deleted through its destructor.
class FacetModelHelper {
public:
    // Virtual because the user model deletes its helpers through pointers to this base.
    virtual ~FacetModelHelper() = default;
};

// Owns the objects behind its pointers and frees them in its destructor. Pointers from the
// accessors are borrowed: a later ReadModel, ReadPose, ReadPhysics, ReadUserData, AttachRenderer
// or DetachRenderer can end the object they point to, so fetch them again after such a call.
class FacetUserModel {
public:
    FacetUserModel();
    // A copy would free the same parts a second time.
    FacetUserModel(const FacetUserModel&) = delete;
    FacetUserModel& operator=(const FacetUserModel&) = delete;
    virtual ~FacetUserModel();

    // The loaders of this class leave the ready and busy flags alone, so the code that drives
    // loading has to set them.
    virtual void MarkReady(bool ready) { ready_ = ready; }
    virtual bool IsReady() { return ready_; }
    virtual void MarkBusy(bool busy) { busy_ = busy; }
    virtual bool IsBusy() { return busy_; }
    // Works before any model is loaded, since the constructor already makes the look-at point.
    virtual void SetLookTarget(float x, float y) { lookAt_->Aim(x, y); }
    virtual void SetTilt(float x, float y, float z)
    {
        tiltX_ = x;
        tiltY_ = y;
        tiltZ_ = z;
    }
    virtual void SetAlpha(float alpha) { alpha_ = alpha; }
    virtual float GetAlpha() { return alpha_; }
    virtual void ReadModel(const std::uint8_t* bytes, std::size_t size, bool checkConsistency);
    // The handler is passed on to the parsed motion. The name is not used by this class, but an
    // override receives it.
    virtual FacetMotion* ReadMotion(const std::uint8_t* bytes, std::size_t size, const char* name,
                                    AFacetMotion::FinishHandler handler);
    virtual AFacetMotion* ReadExpression(const std::uint8_t* bytes, std::size_t size, const char* name);
    // The pose returned is also kept as the current one and stays owned by this object; the
    // physics and user data loaders work alike.
    virtual FacetPose* ReadPose(const std::uint8_t* bytes, std::size_t size);
    virtual FacetPhysics* ReadPhysics(const std::uint8_t* bytes, std::size_t size);
    virtual FacetModelUserData* ReadUserData(const std::uint8_t* bytes, std::size_t size);
    // False while no model is loaded; otherwise x and y are taken through the inverse of the
    // placement.
    virtual bool HitTest(FacetId* drawableId, float x, float y);
    // Called for each event fired by the motion queue; the base version only logs it.
    virtual void OnMotionEvent(const fctString& event);

    // Hands the current model to the new renderer, so load the model first. Calling it again
    // replaces the renderer, and the accessor gives null if none could be made.
    void AttachRenderer(std::int32_t maskBufferCount);
    void DetachRenderer();
    FacetRenderer* RendererOf() const { return renderer_; }
    FacetModel* ModelOf() const { return model_; }
    FacetModelMatrix* PlacementOf() const { return placement_; }
    FacetMotionManager* MotionQueue() const { return motionQueue_; }
    FacetMotionManager* ExpressionQueue() const { return expressionQueue_; }
    FacetPose* Pose() const { return pose_; }
    FacetPhysics* Physics() const { return physics_; }
    FacetModelUserData* UserData() const { return userData_; }
    FacetTargetPoint* LookAt() const { return lookAt_; }

protected:
    // Set and replaced as a pair by ReadModel: the model comes from this mold and must be given
    // back to it.
    FacetMold* mold_ = nullptr;
    FacetModel* model_ = nullptr;
    FacetMotionManager* motionQueue_ = nullptr;
    FacetMotionManager* expressionQueue_ = nullptr;
    // Null here until a derived class sets them; the base destructor deletes them, so they must be
    // heap objects held by nobody else.
    FacetModelHelper* blinker_ = nullptr;
    FacetModelHelper* breather_ = nullptr;
    // Made from the model's canvas size, so it exists only once a model has loaded and is rebuilt
    // with each new one.
    FacetModelMatrix* placement_ = nullptr;
    FacetPose* pose_ = nullptr;
    FacetTargetPoint* lookAt_ = nullptr;
    FacetPhysics* physics_ = nullptr;
    FacetModelUserData* userData_ = nullptr;
    bool ready_ = false;
    bool busy_ = false;
    float alpha_ = 1.0f;
    bool mouthSync_ = true;
    float lastMouthValue_ = 0.0f;
    float lookX_ = 0.0f, lookY_ = 0.0f;
    float tiltX_ = 0.0f, tiltY_ = 0.0f, tiltZ_ = 0.0f;
    bool moldConsistency_ = false;
    bool debugMode_ = false;
    FacetRenderer* renderer_ = nullptr;
};

}  // namespace Rig2D::Facet::Framework
