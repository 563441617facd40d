// What a render is asked to be, and the engine arguments that follow from that and from the user's settings.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace corvel::gui {

enum class RenderKind { Scene, Demo, Benchmark, InsertMenuImage };

// The values of RenderRequest::rerun.
constexpr int no_rerun = 0;
constexpr int current_rerun = 1;
constexpr int first_filed_rerun = 2;

struct RenderRequest {
    RenderKind kind = RenderKind::Scene;
    bool skip_source = false;  // the command line names the scene
    bool selected_region = false;
    int rerun = no_rerun;
    bool resume = false;  // continues the rerun's picture
    bool skip_default_ini = false;
    // The temporary files of the demonstration or the benchmark.
    std::string own_ini{};
    std::string own_scene{};
    int insert_menu_entry = 0;

    bool is_built_in() const { return kind == RenderKind::Demo || kind == RenderKind::Benchmark; }
};

// Also makes the render's folder the current one, and says in the message window what is going to be rendered. Nothing
// if that cannot be. The first argument is the program's path.
std::optional<std::vector<std::string>> PrepareEngineArguments(const RenderRequest& request);

}  // namespace corvel::gui
