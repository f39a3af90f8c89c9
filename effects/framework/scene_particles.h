// Ambient scene particles: white or orange flakes that sway as they sink, fireflies, or falling
// streaks, seen through a camera of their own that can turn between two orientations. Scripts
// fill the settings and the camera and start the one CSceneMgr task, which spawns, moves and
// draws the particles itself, reusing dead ones.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <queue>
#include <string>
#include <vector>

#include "effects/framework/billboard.h"
#include "effects/framework/effect_task.h"

enum scene_kind_t : std::int32_t {
    kSceneWhiteFlakes = 0,
    kSceneFireflies = 1,
    kSceneOrangeFlakes = 2,
    kSceneBlueStreaks = 3,
    kSceneGreenStreaks = 4,
    kSceneNone = 5,
};

struct SceneInfo {
    std::int32_t kind = kSceneNone;
    float speed = 0.0f;
    float size = 0.0f;
    double density = 0.0;
    std::string texture;
    // Half extent in x, start height, half extent in z, end height, about the view's target.
    float area[4] = {};
};
SceneInfo& GetSceneInfo();

// Kind, speed, size and density, the area of the kind, and the picture: a missing or empty
// name, or one that begins with '*', takes the kind's own ("firefly", else "ball_02"). Values
// that are not finite count as 0; a negative density as 0.
void SetSceneInfo(std::int32_t kind, float speed, float size, double density, const char* texture);
// The area as width, start height, width, end height.
void SetSceneArea(float width, float startHeight, float endHeight);

struct SceneCamera {
    float start[3] = {};   // yaw, pitch, roll (radians)
    float target[3] = {};
    double duration = 0.0;
    double elapsed = 0.0;
    float fov = 0.0f;      // 0: 60 degrees
};
SceneCamera& GetSceneCamera();
// Turns to the angles (radians) within the seconds: from the previous target, or at once.
void SetSceneCamera(double seconds, float yaw, float pitch, float roll);
// The field of view in radians; 0 stands for 60 degrees.
void SetSceneFov(float radians);

// The bound on live particles, whatever the settings ask for.
inline constexpr std::size_t kMaxSceneParticles = 4096;

class CSceneMgr final : public CEffect {
public:
    CSceneMgr();
    ~CSceneMgr() override;

    // The view, or null.
    static CSceneMgr* Instance();

    // Loads the settings' picture, sets both flags and with prewarm runs the view ahead.
    void Start(bool prewarm);
    // A new or reused particle of the settings' kind, or null.
    CBillboard* SpawnParticle();
    bool Update(double dt) override;
    bool Draw() override;

    std::size_t LiveCount() const;

    D3DTexture* Texture = nullptr;
    std::vector<std::unique_ptr<CBillboard>> Particles;
    bool Active = false;
    bool Visible = false;

private:
    void Advance(double dt);
    void DropTexture();

    // Slots of dead particles, the lowest first: a spawn takes the first dead slot, which keeps
    // the drawing order of a search from the front without the search.
    std::priority_queue<std::size_t, std::vector<std::size_t>, std::greater<>> deadSlots_;
};

// Creates the view when there is none, then starts it; false when none could be made.
bool SceneExec(bool prewarm);
// Ends the view; the settings and the camera stay.
void SceneRelease();
