/*
 * Turns the animation objects of a parsed document into one D3DX animation controller.
 * LoadAnimationSets gathers the sets and the tick rate, makes a keyframed set for each, and has
 * animation_reader_t decode the children into scale, rotation and translation keys. The bytes read
 * here are those the document parser packs from the AnimationKey template, so layout changes must
 * be made on both sides. The controller is created last, because its capacities are totals taken
 * over the filled sets.
 */
#include "platform/gfx/xfile/xfile_animation.h"

#include "platform/gfx/gfx_log.h"
#include "platform/gfx/xfile/xfile_hierarchy.h"
#include "platform/gfx/xfile/xfile_lexer.h"
#include "platform/gfx/xfile/xfile_mesh.h"

namespace rothmel::gfx::xfile {
namespace {

// Used when the file gives no rate or a rate of 0; a key at time 2400 then plays at half a second.
constexpr double kDefaultTicksPerSecond = 4800;
// Tracks and keyed events of a model's controller: two tracks cross-fade.
constexpr std::uint32_t kTracks = 2;
constexpr std::uint32_t kEvents = 30;

// The lists are independent and may differ in length: a matrix key adds one entry to each, the
// other key types add to a single list.
struct keys_t {
    std::vector<D3DXKEY_VECTOR3> scale;
    std::vector<D3DXKEY_QUATERNION> rotation;
    std::vector<D3DXKEY_VECTOR3> translation;
};

class animation_reader_t {
public:
    explicit animation_reader_t(std::string_view source) : source_(source) {}

    HRESULT Fail(const data_object_t& object, const std::string& message) const
    {
        LogLine("%.*s(%s): error: %s", static_cast<int>(source_.size()), source_.data(), Place(object).c_str(),
                message.c_str());
        return D3DXERR_INVALIDDATA;
    }

    HRESULT ReadKey(const data_object_t& object, keys_t& keys) const
    {
        byte_reader_t in(object.bytes);
        std::uint32_t type = 0;
        std::uint32_t count = 0;
        // A key takes at least 8 bytes, its time and its value count. With 80 bytes left, a count
        // of 11 is refused before the loop starts.
        if (!in.U32(type) || !in.U32(count) || count > in.left() / 8) {
            return Fail(object, "truncated animation key");
        }
        // Values per key, indexed by key type: rotation 4, scale 3, translation 3, matrix 16. Type
        // 3 holds 0 and is refused like the types above 4; the range test has to come first, since
        // it guards the index.
        static constexpr std::uint32_t kValues[] = {4, 3, 3, 0, 16};
        if (type > 4 || kValues[type] == 0) {
            return Fail(object, "unknown animation key type " + std::to_string(type));
        }
        for (std::uint32_t k = 0; k < count; ++k) {
            std::uint32_t time = 0;
            std::uint32_t values = 0;
            float v[16] = {};
            if (!in.U32(time) || !in.U32(values) || values != kValues[type]) {
                return Fail(object, "animation key " + std::to_string(k) + " needs " +
                                             std::to_string(kValues[type]) + " values");
            }
            for (std::uint32_t i = 0; i < values; ++i) {
                in.F32(v[i]);
            }
            const float t = static_cast<float>(time);
            switch (type) {
            // The file puts w first and D3DXQUATERNION takes it last: values 1, 0, 0, 0 become x
            // 0, y 0, z 0, w 1.
            case 0: keys.rotation.push_back({t, D3DXQUATERNION(v[1], v[2], v[3], v[0])}); break;
            case 1: keys.scale.push_back({t, D3DXVECTOR3(v[0], v[1], v[2])}); break;
            case 2: keys.translation.push_back({t, D3DXVECTOR3(v[0], v[1], v[2])}); break;
            default: {
                D3DXMATRIX m(v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8], v[9], v[10], v[11], v[12],
                             v[13], v[14], v[15]);
                D3DXVECTOR3 s, tr;
                D3DXQUATERNION q;
                // The set is registered with separate scale, rotation and translation keys, so a
                // matrix has to be split; one that cannot be split fails the whole load.
                if (FAILED(D3DXMatrixDecompose(&s, &q, &tr, &m))) {
                    return Fail(object, "matrix key " + std::to_string(k) + " cannot be decomposed");
                }
                keys.scale.push_back({t, s});
                keys.rotation.push_back({t, q});
                keys.translation.push_back({t, tr});
            }
            }
        }
        return D3D_OK;
    }

    // Keys of several AnimationKey children are appended in file order. The frame may be written
    // inline or referenced; if there are several, the last one wins. Other kinds of children are
    // passed over.
    HRESULT ReadAnimation(const data_object_t& object, ID3DXAnimationSet& set) const
    {
        std::string target;
        keys_t keys;
        for (std::size_t i = 0; i < object.children.size(); ++i) {
            const data_object_t& child = *object.children[i];
            if (SameGuid(child.type->guid, TID_D3DRMAnimationKey)) {
                const HRESULT hr = ReadKey(child, keys);
                if (FAILED(hr)) {
                    return hr;
                }
            } else if (SameGuid(child.type->guid, TID_D3DRMFrame)) {
                target = child.name;
            }
        }
        // The name is the only link to the frame, so a frame without a name is refused here too.
        if (target.empty()) {
            return Fail(object, "animation without a frame");
        }
        return set.RegisterAnimationSRTKeys(target.c_str(), static_cast<std::uint32_t>(keys.scale.size()),
                                            static_cast<std::uint32_t>(keys.rotation.size()),
                                            static_cast<std::uint32_t>(keys.translation.size()), keys.scale.data(),
                                            keys.rotation.data(), keys.translation.data(), nullptr);
    }

private:
    std::string_view source_;
};

} // namespace

HRESULT LoadAnimationSets(const document_t& document, std::string_view sourceName, D3DXFRAME* root,
                          ID3DXAnimationController** controller)
{
    *controller = nullptr;
    double ticks = kDefaultTicksPerSecond;
    std::vector<const data_object_t*> sets;
    // The whole document is scanned before a set is made, because the rate may stand after the
    // sets it applies to. If there are several rates, the last one counts for all sets.
    for (const auto& object : document.objects) {
        if (SameGuid(object->type->guid, TID_D3DRMAnimationSet)) {
            sets.push_back(object.get());
        } else if (SameGuid(object->type->guid, TID_D3DRMAnimTicksPerSecond) && object->bytes.size() >= 4) {
            std::uint32_t value = 0;
            byte_reader_t(object->bytes).U32(value);
            ticks = value > 0 ? value : kDefaultTicksPerSecond;
        }
    }
    if (sets.empty()) {
        return D3D_OK;
    }
    animation_reader_t reader(sourceName);
    std::uint32_t outputs = 0;
    std::vector<ID3DXAnimationSet*> made;
    HRESULT hr = D3D_OK;
    for (const data_object_t* object : sets) {
        ID3DXAnimationSet* set = nullptr;
        hr = D3DXCreateKeyframedAnimationSet(object->name.c_str(), ticks, D3DXPLAY_LOOP,
                                             static_cast<std::uint32_t>(object->children.size()), 0, nullptr, &set);
        // Testing hr first keeps a set that could not be created from being dereferenced.
        for (std::size_t i = 0; SUCCEEDED(hr) && i < object->children.size(); ++i) {
            hr = reader.ReadAnimation(*object->children[i], *set);
        }
        // A set whose animations failed is still recorded, so that the release loop below reaches
        // it.
        if (set != nullptr) {
            made.push_back(set);
            // Frames shared between sets count once per set: two sets that move the same 10 frames
            // ask for 20 outputs.
            outputs += set->GetNumAnimations();
        }
        if (FAILED(hr)) {
            break;
        }
    }
    if (SUCCEEDED(hr)) {
        hr = D3DXCreateAnimationController(outputs, static_cast<std::uint32_t>(made.size()), kTracks, kEvents,
                                           controller);
    }
    for (std::size_t i = 0; SUCCEEDED(hr) && i < made.size(); ++i) {
        hr = (*controller)->RegisterAnimationSet(made[i]);
    }
    // made has a first element here: an empty list of sets returned early, and each set was
    // created.
    if (SUCCEEDED(hr)) {
        (*controller)->SetTrackAnimationSet(0, made.front());
        (*controller)->SetTrackEnable(0, true);
        // Ties the controller's outputs to the frame matrices by frame name.
        hr = D3DXFrameRegisterNamedMatrices(root, *controller);
    }
    // The controller holds its own references to registered sets, so the creation references are
    // dropped on success and on failure alike.
    for (ID3DXAnimationSet* set : made) {
        set->Release();
    }
    if (FAILED(hr)) {
        SafeRelease(*controller);
    }
    return hr;
}

} // namespace rothmel::gfx::xfile
