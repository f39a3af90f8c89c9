/*
 * Builds, replaces and frees the parts of one character. The constructor makes the two motion
 * queues and the look-at point, while the model, pose, physics, user data and renderer stay null
 * until a loader or AttachRenderer fills them. ReadModel swaps in a new mold, model and placement
 * together; motions and expressions go to the caller instead of being kept here. Events in playing
 * motions come back through a sink to the virtual OnMotionEvent.
 */
#include "rig2d/framework/facet_user_model.h"

#include <algorithm>

namespace Rig2D::Facet::Framework {

namespace {

void DeliverMotionEvent(FacetMotionQueueManager*, const fctString* event, void* userModel)
{
    if (userModel)
        static_cast<FacetUserModel*>(userModel)->OnMotionEvent(*event);
}

template <class T>
void Replace(T*& field, T* object)
{
    // The object replaced is this model's own: it goes with the replacement.
    T::Destroy(field);
    // A null result is stored as well, so a read that yields nothing leaves the part empty instead
    // of keeping the former one.
    field = object;
}

}  // namespace

FacetUserModel::FacetUserModel()
    : motionQueue_(FrameworkNew<FacetMotionManager>()),
      expressionQueue_(FrameworkNew<FacetMotionManager>()),
      lookAt_(FrameworkNew<FacetTargetPoint>())
{
    // Only the motion queue gets a sink, so events in expressions are not reported. The sink's
    // data is this object, and the call is virtual, so a derived class's OnMotionEvent runs.
    motionQueue_->SetEventSink(DeliverMotionEvent, this);
}

FacetUserModel::~FacetUserModel()
{
    FrameworkDelete(motionQueue_);
    FrameworkDelete(expressionQueue_);
    // The model goes back through the mold that made it, so this has to come before the mold is
    // discarded.
    if (mold_)
        mold_->DiscardModel(model_);
    FacetMold::Discard(mold_);
    FrameworkDelete(placement_);
    FacetPose::Destroy(pose_);
    FrameworkDelete(blinker_);
    FrameworkDelete(breather_);
    FrameworkDelete(lookAt_);
    FacetPhysics::Destroy(physics_);
    FacetModelUserData::Destroy(userData_);
    FacetRenderer::Destroy(renderer_);
}

void FacetUserModel::ReadModel(const std::uint8_t* bytes, std::size_t size, bool checkConsistency)
{
    // The new mold and model stay in locals until both exist, so a failed load leaves the current
    // character as it was.
    FacetMold* mold = FacetMold::Create(bytes, size, checkConsistency);
    if (!mold) {
        FrameworkLog(kLogError, "[FCT][E]Failed to FacetMold::Create().\n");
        return;
    }
    FacetModel* model = mold->CreateModel();
    if (!model) {
        FacetMold::Discard(mold);
        FrameworkLog(kLogError, "[FCT][E]Failed to CreateModel().\n");
        return;
    }
    // A second model replaces the first with everything made from it.
    if (mold_)
        mold_->DiscardModel(model_);
    FacetMold::Discard(mold_);
    FrameworkDelete(placement_);
    mold_ = mold;
    model_ = model;
    model_->SnapshotParameters();
    placement_ = FrameworkNew<FacetModelMatrix>(model_->CanvasWidthUnits(), model_->CanvasHeightUnits());
}

FacetMotion* FacetUserModel::ReadMotion(const std::uint8_t* bytes, std::size_t size, const char*,
                                        AFacetMotion::FinishHandler handler)
{
    // The motion belongs to the caller until it is played with ownsMotion set, which passes it to
    // the queue entry.
    return FacetMotion::FromJson(bytes, size, handler);
}

AFacetMotion* FacetUserModel::ReadExpression(const std::uint8_t* bytes, std::size_t size, const char*)
{
    return FacetExpressionMotion::FromJson(bytes, size);
}

FacetPose* FacetUserModel::ReadPose(const std::uint8_t* bytes, std::size_t size)
{
    Replace(pose_, FacetPose::FromJson(bytes, size));
    return pose_;
}

FacetPhysics* FacetUserModel::ReadPhysics(const std::uint8_t* bytes, std::size_t size)
{
    Replace(physics_, FacetPhysics::FromJson(bytes, size));
    return physics_;
}

FacetModelUserData* FacetUserModel::ReadUserData(const std::uint8_t* bytes, std::size_t size)
{
    Replace(userData_, FacetModelUserData::FromJson(bytes, size));
    return userData_;
}

bool FacetUserModel::HitTest(FacetId* drawableId, float x, float y)
{
    if (!model_ || !placement_)
        return false;
    // A negative slot or a drawable without vertices is a miss. The second test also protects the
    // read of vertex 0 that seeds the box.
    const std::int32_t index = model_->DrawableSlot(drawableId);
    if (index < 0 || model_->DrawableVertexTotal(index) == 0)
        return false;
    // Positions are x, y pairs, so vertex 3 lies at elements 6 and 7.
    const float* positions = model_->DrawablePositions(index);
    float left = positions[0], right = positions[0], bottom = positions[1], top = positions[1];
    for (std::int32_t v = 1; v < model_->DrawableVertexTotal(index); ++v) {
        left = std::min(left, positions[2 * v]);
        right = std::max(right, positions[2 * v]);
        bottom = std::min(bottom, positions[2 * v + 1]);
        top = std::max(top, positions[2 * v + 1]);
    }
    // The point is mapped into model space and compared there with the bounding box, not the drawn
    // shape. Vertices (-0.5, -0.2) and (0.3, 0.6) make a box that a mapped point (0.3, 0) hits,
    // because the edges count.
    const float tx = placement_->UnmapX(x);
    const float ty = placement_->UnmapY(y);
    return left <= tx && tx <= right && bottom <= ty && ty <= top;
}

void FacetUserModel::OnMotionEvent(const fctString& event)
{
    FrameworkLog(kLogInfo, "[FCT][I]%s\n", event.CharData());
}

void FacetUserModel::AttachRenderer(std::int32_t maskBufferCount)
{
    FacetRenderer::Destroy(renderer_);
    renderer_ = FacetRenderer::Make();
    if (renderer_)
        renderer_->Prepare(model_, maskBufferCount);
}

void FacetUserModel::DetachRenderer()
{
    FacetRenderer::Destroy(renderer_);
    // Cleared because AttachRenderer and the destructor destroy whatever this still points to.
    renderer_ = nullptr;
}

}  // namespace Rig2D::Facet::Framework
