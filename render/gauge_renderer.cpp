#include "gauge_renderer.h"

#include <cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include <fontconfig/fontconfig.h>

#include <atomic>
#include <cmath>
#include <cstring>
#include <numbers>
#include <string>

#include "call_site.h"
#include "icon_frames.h"
#include "readout_fit.h"

namespace render {

namespace {

// The readouts' font, "Quartz" in the modules' records: a seven-segment face.
constexpr const char* kReadoutFamily = "DSEG7 Classic";

// Offsets beyond this are no picture any gauge could mean; keeping them within it keeps every
// transformation invertible.
constexpr double kMaxOffset = 1e6;

constexpr double kRadiansPerDegree = std::numbers::pi / 180;

// Frame versions, unique among all renderers: a panel that keeps the versions it has shown cannot
// mistake another renderer's frame for one it has.
std::atomic<std::uint64_t> next_version{1};

double finite_or_zero(double v) {
    if (!std::isfinite(v)) return 0;
    if (v > kMaxOffset) return kMaxOffset;
    if (v < -kMaxOffset) return -kMaxOffset;
    return v;
}

// Turns of whole circles change nothing; dropping them keeps large unwrapped angles exact.
double angle_radians(double degrees) {
    if (!std::isfinite(degrees)) return 0;
    return std::fmod(degrees, 360.0) * kRadiansPerDegree;
}

bool bright(const ELEMENT_HEADER& e) {
    return (e.image_flags & (IMAGE_USE_BRIGHT | IMAGE_USE_LUMINOUS)) != 0;
}

BitmapUse bitmap_use(const ELEMENT_HEADER& e) {
    return (e.image_flags & IMAGE_USE_TRANSPARENCY) ? BitmapUse::Keyed : BitmapUse::Opaque;
}

cairo_filter_t filter_for(const ELEMENT_HEADER& e) {
    return (e.image_flags & IMAGE_BILINEAR_COLOR) ? CAIRO_FILTER_BILINEAR : CAIRO_FILTER_NEAREST;
}

Rgb colour_of(COLORREF c) {
    return {static_cast<std::uint8_t>(c & 0xFF), static_cast<std::uint8_t>((c >> 8) & 0xFF),
            static_cast<std::uint8_t>((c >> 16) & 0xFF)};
}

void set_colour(cairo_t* cr, Rgb c) {
    cairo_set_source_rgb(cr, c.r / 255.0, c.g / 255.0, c.b / 255.0);
}

// Sets `source` as the drawing source, placed by `to_gauge` (source pixels to gauge pixels).
void set_placed_source(cairo_t* cr, cairo_surface_t* source, const cairo_matrix_t& to_gauge,
                       cairo_filter_t filter) {
    cairo_pattern_t* pattern = cairo_pattern_create_for_surface(source);
    cairo_matrix_t from_gauge = to_gauge;
    if (cairo_matrix_invert(&from_gauge) != CAIRO_STATUS_SUCCESS)
        cairo_matrix_init_identity(&from_gauge);
    cairo_pattern_set_matrix(pattern, &from_gauge);
    // A whole-pixel move needs no filtering.
    const bool moved_only = to_gauge.xx == 1 && to_gauge.yy == 1 && to_gauge.xy == 0 &&
                            to_gauge.yx == 0 && to_gauge.x0 == std::floor(to_gauge.x0) &&
                            to_gauge.y0 == std::floor(to_gauge.y0);
    cairo_pattern_set_filter(pattern, moved_only ? CAIRO_FILTER_NEAREST : filter);
    cairo_set_source(cr, pattern);
    cairo_pattern_destroy(pattern);
}

void paint_at(cairo_t* cr, cairo_surface_t* source, double x, double y) {
    cairo_matrix_t m;
    cairo_matrix_init_translate(&m, x, y);
    set_placed_source(cr, source, m, CAIRO_FILTER_NEAREST);
    cairo_paint(cr);
}

// What shows through a window image placed at `at`: the source as placed, only where the window
// is RGB(1, 1, 1); then the window's own picture over it.
void paint_through_window(cairo_t* cr, cairo_surface_t* opening, cairo_surface_t* frame,
                          PIXPOINT at) {
    cairo_mask_surface(cr, opening, at.x, at.y);
    paint_at(cr, frame, at.x, at.y);
}

// The readout face straight from its file, without fontconfig's set-up (which reads every font
// configuration and cache of the system to find this one file); null when the file is not
// there or FreeType cannot open it. Each face has a FreeType library of its own, released with
// the face when Cairo lets go of it, which may be after the renderer is gone.
cairo_font_face_t* open_readout_file(bool bold) {
    const std::string path = std::string(READOUT_FONT_DIR) +
                             (bold ? "/DSEG7Classic-Bold.ttf" : "/DSEG7Classic-Regular.ttf");
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0) return nullptr;
    FT_Face face = nullptr;
    if (FT_New_Face(library, path.c_str(), 0, &face) != 0) {
        FT_Done_FreeType(library);
        return nullptr;
    }
    cairo_font_face_t* out = cairo_ft_font_face_create_for_ft_face(face, 0);
    struct Owned {
        FT_Library library;
        FT_Face face;
    };
    static const cairo_user_data_key_t key{};
    auto* owned = new Owned{library, face};
    const cairo_status_t status = cairo_font_face_set_user_data(out, &key, owned, [](void* p) {
        auto* o = static_cast<Owned*>(p);
        FT_Done_Face(o->face);
        FT_Done_FreeType(o->library);
        delete o;
    });
    if (status != CAIRO_STATUS_SUCCESS) {
        cairo_font_face_destroy(out);
        FT_Done_Face(face);
        FT_Done_FreeType(library);
        delete owned;
        return nullptr;
    }
    return out;
}

cairo_font_face_t* load_readout_face(bool bold) {
    if (cairo_font_face_t* face = open_readout_file(bold)) return face;
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(kReadoutFamily));
    FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    bool found = false;
    FcChar8* family = nullptr;
    for (int i = 0; match && FcPatternGetString(match, FC_FAMILY, i, &family) == FcResultMatch; ++i)
        found = found || std::strcmp(reinterpret_cast<const char*>(family), kReadoutFamily) == 0;
    if (!found) {
        if (match) FcPatternDestroy(match);
        throw RenderError(std::string("the readout font \"") + kReadoutFamily +
                          "\" is not installed (Debian package fonts-dseg)");
    }
    cairo_font_face_t* face = cairo_ft_font_face_create_for_pattern(match);
    FcPatternDestroy(match);
    return face;
}

// The text as the seven-segment face shows it: a blank is an unlit digit cell ('!' in DSEG, as
// wide as a digit; its space is narrower), as are bytes the face has no glyph for.
std::string display_text(const char* text) {
    std::string out(text);
    for (char& c : out)
        if (c <= ' ' || c > '~') c = '!';
    return out;
}

template <class T>
void append(std::string& key, const T& value) {
    key.append(reinterpret_cast<const char*>(&value), sizeof value);
}

// Everything an element's picture depends on that can change from one update to the next.
void append_element_key(std::string& key, const host::ElementState& s, std::int32_t selection) {
    const ELEMENT_HEADER& e = *s.element;
    const bool hidden = s.hidden();
    append(key, hidden);
    if (hidden) return;
    switch (e.type) {
        case ELEMENT_TYPE_STATIC_IMAGE:
            break;
        case ELEMENT_TYPE_NEEDLE:
            append(key, s.angle);
            break;
        case ELEMENT_TYPE_STRING: {
            if (!s.text.empty()) key.append(s.text.data());
            key.push_back('\0');
            if (reinterpret_cast<const ELEMENT_STRING&>(e).highlight_list) append(key, selection);
            break;
        }
        case ELEMENT_TYPE_ICON:
            append(key, named_icon_index(s.image_index, s.value,
                                         reinterpret_cast<const ELEMENT_ICON&>(e).num_icons));
            break;
        case ELEMENT_TYPE_SLIDER:
        case ELEMENT_TYPE_MOVING_IMAGE:
            append(key, s.x);
            append(key, s.y);
            break;
        case ELEMENT_TYPE_SPRITE:
            append(key, s.x);
            append(key, s.y);
            append(key, s.rotation);
            break;
    }
}

}  // namespace

GaugeRenderer::GaugeRenderer(ResourceStore& resources) : resources_(resources) {
    font_options_ = cairo_font_options_create();
    // Unhinted outlines and metrics: a readout looks the same at every size and on every machine.
    cairo_font_options_set_hint_style(font_options_, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(font_options_, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_antialias(font_options_, CAIRO_ANTIALIAS_GRAY);
}

GaugeRenderer::~GaugeRenderer() {
    for (auto& [key, font] : fonts_) cairo_scaled_font_destroy(font);
    for (cairo_font_face_t* face : faces_)
        if (face) cairo_font_face_destroy(face);
    cairo_font_options_destroy(font_options_);
}

const GaugeRenderer::Frame& GaugeRenderer::render(const host::Gauge& gauge, std::int32_t selection,
                                                  Light light) {
    Cached& cached = cache_[&gauge];
    const std::uint64_t changes = gauge.changes();
    if (cached.frame.version != 0 && cached.changes == changes && cached.selection == selection &&
        cached.light == light && cached.gauge == gauge.serial())
        return cached.frame;

    const std::string& module = gauge.module().name();
    const host::CallMark reading({.module = module.c_str(),
                                  .gauge = gauge.name().c_str(),
                                  .alias = gauge.alias().c_str(),
                                  .reading = "element records"});
    key_.clear();
    key_.append(module);
    key_.push_back('\0');
    key_.append(gauge.header().gauge_name ? gauge.header().gauge_name : "");
    key_.push_back('\0');
    append(key_, light);
    for (const host::ElementState& s : gauge.elements()) append_element_key(key_, s, selection);
    if (cached.frame.version == 0 || cached.key != key_) {
        cached.frame.version = 0;  // no picture, should the drawing fail
        paint(cached.frame.picture, module, gauge.elements(), selection, light);
        cached.frame.version = next_version.fetch_add(1, std::memory_order_relaxed);
        cached.key = key_;
    }
    cached.gauge = gauge.serial();
    cached.changes = changes;
    cached.selection = selection;
    cached.light = light;
    return cached.frame;
}

void GaugeRenderer::forget(const host::Gauge& gauge) {
    cache_.erase(&gauge);
}

Picture GaugeRenderer::draw(const std::string& module,
                            const std::vector<host::ElementState>& elements, std::int32_t selection,
                            Light light) {
    Picture picture;
    paint(picture, module, elements, selection, light);
    return picture;
}

std::pair<int, int> GaugeRenderer::size(const host::Gauge& gauge) {
    return picture_size(gauge.module().name(), gauge.elements());
}

std::pair<int, int> GaugeRenderer::picture_size(const std::string& module,
                                                const std::vector<host::ElementState>& elements) {
    if (elements.empty()) throw RenderError(module + ": a gauge without elements has no picture");
    // The picture is the size of the root bitmap (a root string: of its box), at least one pixel
    // and, like a bitmap, at most 16384 each way.
    constexpr std::int64_t kMaxSide = 16384;
    const ELEMENT_HEADER& root = *elements.front().element;
    if (root.type != ELEMENT_TYPE_STRING) return resources_.size(module, root.image_id);
    const auto& s = reinterpret_cast<const ELEMENT_STRING&>(root);
    const std::int64_t width = std::int64_t{root.position.x} + s.size.x;
    const std::int64_t height = std::int64_t{root.position.y} + s.size.y;
    if (width > kMaxSide || height > kMaxSide)
        throw RenderError(module + ": a root string box reaching to (" + std::to_string(width) +
                          ", " + std::to_string(height) + ") makes a picture larger than " +
                          std::to_string(kMaxSide) + " x " + std::to_string(kMaxSide));
    return {static_cast<int>(std::max<std::int64_t>(width, 1)),
            static_cast<int>(std::max<std::int64_t>(height, 1))};
}

void GaugeRenderer::paint(Picture& picture, const std::string& module,
                          const std::vector<host::ElementState>& elements, std::int32_t selection,
                          Light light) {
    const auto [width, height] = picture_size(module, elements);
    // A picture of the right size is cleared and drawn again: no new surface for every frame.
    const bool reuse = picture.width() == width && picture.height() == height;
    if (!reuse) picture = Picture(width, height);
    cairo_t* cr = cairo_create(picture.surface());
    // A picture drawn again starts cleared. When the first element drawn is a static image,
    // painting it with SOURCE gives the same pixels as clearing and then painting it over, in one
    // pass: the image where it lies, cleared everywhere else.
    std::size_t first = 0;
    try {
        if (reuse) {
            const bool image_first = !elements.empty() && !elements.front().hidden() &&
                                     elements.front().element->type == ELEMENT_TYPE_STATIC_IMAGE;
            if (image_first) {
                cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
                draw_element(cr, module, elements.front(), selection, light);
                first = 1;
            } else {
                cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
                cairo_paint(cr);
            }
            cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
        }
        draw_into(cr, module, std::span(elements).subspan(first), selection, light);
    } catch (...) {
        cairo_destroy(cr);
        throw;
    }
    const cairo_status_t status = cairo_status(cr);
    cairo_destroy(cr);
    if (status != CAIRO_STATUS_SUCCESS)
        throw RenderError(module + ": drawing failed (" + cairo_status_to_string(status) + ")");
    cairo_surface_flush(picture.surface());
}

void GaugeRenderer::draw_into(cairo_t* cr, const std::string& module,
                              std::span<const host::ElementState> elements, std::int32_t selection,
                              Light light) {
    for (const host::ElementState& state : elements) {
        if (state.hidden()) continue;  // its children are drawn all the same
        draw_element(cr, module, state, selection, light);
    }
}

void GaugeRenderer::draw_element(cairo_t* cr, const std::string& module,
                                 const host::ElementState& state, std::int32_t selection,
                                 Light light) {
    const ELEMENT_HEADER& e = *state.element;
    const Light shown = bright(e) ? Light::Day : light;
    const BitmapUse use = bitmap_use(e);
    const PIXPOINT at = e.position;
    switch (e.type) {
        case ELEMENT_TYPE_STATIC_IMAGE:
            paint_at(cr, resources_.surface(module, e.image_id, use, shown), at.x, at.y);
            break;

        case ELEMENT_TYPE_ICON: {
            const std::uint32_t count = reinterpret_cast<const ELEMENT_ICON&>(e).num_icons;
            const auto like_first = [&](int id) {
                const BitmapEntry* first = resources_.listed(module, e.image_id);
                const BitmapEntry* other = resources_.listed(module, id);
                return first && other && first->width == other->width &&
                       first->height == other->height &&
                       first->bits_per_pixel == other->bits_per_pixel;
            };
            const auto frame = icon_frame(
                e.image_id, count, named_icon_index(state.image_index, state.value, count),
                [&](int id) { return resources_.listed(module, id) != nullptr; }, like_first);
            if (frame) paint_at(cr, resources_.surface(module, *frame, use, shown), at.x, at.y);
            break;
        }

        case ELEMENT_TYPE_SLIDER: {
            cairo_matrix_t m;
            cairo_matrix_init_translate(&m, at.x + finite_or_zero(state.x),
                                        at.y + finite_or_zero(state.y));
            set_placed_source(cr, resources_.surface(module, e.image_id, use, shown), m,
                              filter_for(e));
            cairo_paint(cr);
            break;
        }

        case ELEMENT_TYPE_NEEDLE: {
            // Turned clockwise (y grows downwards) about the pivot, the pivot on the position.
            cairo_matrix_t m;
            cairo_matrix_init_translate(&m, at.x, at.y);
            cairo_matrix_rotate(&m, angle_radians(state.angle));
            cairo_matrix_translate(&m, -e.offset.x, -e.offset.y);
            set_placed_source(cr, resources_.surface(module, e.image_id, use, shown), m,
                              filter_for(e));
            cairo_paint(cr);
            break;
        }

        case ELEMENT_TYPE_MOVING_IMAGE: {
            const auto& moving = reinterpret_cast<const ELEMENT_MOVING_IMAGE&>(e);
            const auto [strip_width, strip_height] = resources_.size(module, e.image_id);
            // Cell k of the strip shows in the window when the value is min + k.
            const auto shift = [](double v, double min, double max, int length) {
                const double cells = max - min + 1;
                if (!(cells > 0) || !std::isfinite(cells)) return 0.0;
                return finite_or_zero((v - min) * length / cells);
            };
            cairo_matrix_t m;
            cairo_matrix_init_translate(
                &m, at.x - shift(state.x, moving.min_x, moving.max_x, strip_width),
                at.y - shift(state.y, moving.min_y, moving.max_y, strip_height));
            set_placed_source(cr, resources_.surface(module, e.image_id, use, shown), m,
                              filter_for(e));
            paint_through_window(
                cr, resources_.surface(module, e.image_id + 1, BitmapUse::Opening, shown),
                resources_.surface(module, e.image_id + 1, BitmapUse::Frame, shown), at);
            break;
        }

        case ELEMENT_TYPE_SPRITE: {
            const auto& sprite = reinterpret_cast<const ELEMENT_SPRITE&>(e);
            const auto [texture_width, texture_height] = resources_.size(module, e.image_id);
            const auto reduction = [](float scale) {
                return scale > 0 && std::isfinite(scale) ? 1.0 / scale : 1.0;
            };
            // The texture's centre on the offset point, shifted by (x, y) in the texture's own
            // frame and turned counterclockwise with it: a shift stays across the texture's lines
            // whatever the rotation (the deviation bar moves across the course).
            cairo_matrix_t m;
            cairo_matrix_init_translate(&m, e.offset.x, e.offset.y);
            cairo_matrix_rotate(&m, -angle_radians(state.rotation));
            cairo_matrix_translate(&m, finite_or_zero(state.x), finite_or_zero(state.y));
            cairo_matrix_scale(&m, reduction(sprite.texture_scale_x),
                               reduction(sprite.texture_scale_y));
            cairo_matrix_translate(&m, -texture_width / 2.0, -texture_height / 2.0);
            set_placed_source(cr, resources_.surface(module, e.image_id, use, shown), m,
                              filter_for(e));
            paint_through_window(
                cr, resources_.surface(module, e.image_id + 1, BitmapUse::Opening, shown),
                resources_.surface(module, e.image_id + 1, BitmapUse::Frame, shown), at);
            break;
        }

        case ELEMENT_TYPE_STRING:
            draw_string(cr, state, selection, shown);
            break;
    }
}

cairo_scaled_font_t* GaugeRenderer::readout_font(const ELEMENT_STRING& s) {
    const bool bold = s.font_weight >= FW_BOLD;
    const auto key = std::make_tuple(bold, s.size.x, s.size.y, s.char_count);
    auto it = fonts_.find(key);
    if (it != fonts_.end()) return it->second;
    if (faces_[bold] == nullptr) faces_[bold] = load_readout_face(bold);

    cairo_matrix_t unit, identity;
    cairo_matrix_init_identity(&unit);
    cairo_matrix_init_identity(&identity);
    cairo_scaled_font_t* probe =
        cairo_scaled_font_create(faces_[bold], &unit, &identity, font_options_);
    cairo_text_extents_t digit;
    cairo_scaled_font_text_extents(probe, "8", &digit);
    cairo_scaled_font_destroy(probe);
    // "font size 0": the digits fill the box's height, `char_count` digit cells its width
    // (readout_fit.h).
    const double cells = std::max<std::uint32_t>(s.char_count, 1);
    double size = 1;
    if (digit.height > 0 && digit.x_advance > 0)
        size = std::min(kDigitHeightShare * s.size.y / digit.height,
                        kTextWidthShare * s.size.x / (cells * digit.x_advance));
    if (!(size > 0.5)) size = 0.5;

    cairo_matrix_t font_matrix;
    cairo_matrix_init_scale(&font_matrix, size, size);
    cairo_scaled_font_t* font =
        cairo_scaled_font_create(faces_[bold], &font_matrix, &identity, font_options_);
    fonts_.emplace(key, font);
    return font;
}

// One line (the readouts' draw-text flags 0x25 add DT_CENTER and DT_VCENTER: centred in the box
// both ways; without them the text would stand at the box's left and top), clipped to the box.
void GaugeRenderer::draw_string(cairo_t* cr, const host::ElementState& state,
                                std::int32_t selection, Light light) {
    const auto& s = *reinterpret_cast<const ELEMENT_STRING*>(state.element);
    const PIXPOINT at = s.header.position;
    if ((s.header.image_flags & IMAGE_USE_TRANSPARENCY) == 0) {
        set_colour(cr, lit(colour_of(s.bg_color), light));
        cairo_rectangle(cr, at.x, at.y, s.size.x, s.size.y);
        cairo_fill(cr);
    }
    if (state.text.empty() || state.text[0] == '\0') return;

    const std::string text = display_text(state.text.data());
    cairo_scaled_font_t* font = readout_font(s);
    cairo_text_extents_t extents;
    cairo_font_extents_t font_extents;
    cairo_scaled_font_text_extents(font, text.c_str(), &extents);
    cairo_scaled_font_extents(font, &font_extents);
    const double x =
        at.x + ((s.draw_text_flags & DT_CENTER) ? (s.size.x - extents.x_advance) / 2 : 0);
    const double line = font_extents.ascent + font_extents.descent;
    const double baseline =
        at.y + ((s.draw_text_flags & DT_VCENTER) ? (s.size.y - line) / 2 : 0) + font_extents.ascent;

    cairo_glyph_t* glyphs = nullptr;
    int count = 0;
    if (cairo_scaled_font_text_to_glyphs(font, x, baseline, text.c_str(),
                                         static_cast<int>(text.size()), &glyphs, &count, nullptr,
                                         nullptr, nullptr) != CAIRO_STATUS_SUCCESS)
        return;
    // Characters first..last of a highlight record whose id is the keyboard selection take the
    // highlight colour (one glyph per character: the text is plain ASCII).
    std::vector<bool> highlighted(static_cast<std::size_t>(count), false);
    if (s.highlight_list != nullptr && count == static_cast<int>(text.size())) {
        constexpr int kMaxHighlights = 256;
        for (int i = 0; i < kMaxHighlights; ++i) {
            const HIGHLIGHT_RECORD& h = s.highlight_list[i];
            if (h.id == 0 && h.first == 0 && h.last == 0) break;
            if (h.id != selection) continue;
            for (int c = std::max(h.first, 0); c <= h.last && c < count; ++c)
                highlighted[static_cast<std::size_t>(c)] = true;
        }
    }
    cairo_save(cr);
    cairo_rectangle(cr, at.x, at.y, s.size.x, s.size.y);
    cairo_clip(cr);
    cairo_set_scaled_font(cr, font);
    const Rgb foreground = lit(colour_of(s.fg_color), light);
    const Rgb highlight = lit(colour_of(s.hilite_color), light);
    for (int start = 0; start < count;) {
        int end = start + 1;
        while (end < count && highlighted[end] == highlighted[start]) ++end;
        set_colour(cr, highlighted[start] ? highlight : foreground);
        cairo_show_glyphs(cr, glyphs + start, end - start);
        start = end;
    }
    cairo_restore(cr);
    cairo_glyph_free(glyphs);
}

}  // namespace render
