# The layers of Pixora, lowest first, and what each may use. This is the one
# place that says which folder may include which: the build links each layer's
# library to exactly these, and CheckLayers.cmake rejects any include of a
# header from a layer not listed here.
#
#   layer     folder   may use
set(PIXORA_LAYERS task text platform net model settings collect services app view program)

set(PIXORA_LAYER_task_DIR task)
set(PIXORA_LAYER_task_USES "")
set(PIXORA_LAYER_text_DIR text)
set(PIXORA_LAYER_text_USES task)
set(PIXORA_LAYER_platform_DIR platform)
set(PIXORA_LAYER_platform_USES text task)
set(PIXORA_LAYER_net_DIR http)
set(PIXORA_LAYER_net_USES platform text task)
set(PIXORA_LAYER_model_DIR ui)
set(PIXORA_LAYER_model_USES platform text task)
set(PIXORA_LAYER_settings_DIR settings)
set(PIXORA_LAYER_settings_USES model platform text task)
set(PIXORA_LAYER_collect_DIR collect)
set(PIXORA_LAYER_collect_USES settings net model platform text task)
set(PIXORA_LAYER_services_DIR services)
set(PIXORA_LAYER_services_USES settings net model platform text task)
set(PIXORA_LAYER_app_DIR app)
set(PIXORA_LAYER_app_USES services collect settings net model platform text task)
set(PIXORA_LAYER_view_DIR ui/qt)
set(PIXORA_LAYER_view_USES model text task)
# The program's main: wires the application to the Qt view.
set(PIXORA_LAYER_program_DIR app/main.cpp)
set(PIXORA_LAYER_program_USES view app services collect settings net model platform text task)
