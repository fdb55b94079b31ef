/*
 * Serves the live page over HTTP: add_routes registers the embedded page files, the event stream,
 * the picture, help and stats queries and the POST handlers that steer the running panel, all
 * acting on one LivePanel. The event stream waits on the panel's Feed for each attached page and
 * writes what LivePanel makes of each batch, or a fresh hello when the page fell behind. The rest
 * builds the JSON those events carry and frames it with the pictures as one binary chunk: a length
 * header, the JSON, then the WebP bytes. Handlers refuse bad input by throwing, and the exception
 * handler answers that with a 400 giving the reason.
 */
#include "live_protocol.h"

#include <httplib.h>

#include <algorithm>
#include <memory>
#include <string_view>
#include <variant>
#include <vector>

#include "json.h"
#include "live_assets.h"
#include "live_workbench.h"
#include "mouse.h"
#include "numbers.h"

namespace panelrun {

namespace json = host::json;

namespace {

// Only the page's own file kinds are named; anything else is sent as plain bytes.
const char* content_type(std::string_view name) {
    if (name.ends_with(".html")) return "text/html; charset=utf-8";
    if (name.ends_with(".js")) return "text/javascript; charset=utf-8";
    if (name.ends_with(".css")) return "text/css; charset=utf-8";
    return "application/octet-stream";
}

// Reads a query or form parameter as an integer bounded by lo and hi, parsed by host::parse_whole.
int whole(const httplib::Request& req, const char* name, long long lo, long long hi) {
    return static_cast<int>(host::parse_whole(req.get_param_value(name), lo, hi));
}

// The name=value pairs of a form body in order, decoded ("+" is a blank, %XX a byte). The
// server's own parameter table is no use for a form that repeats a pair: it keeps one of each.
std::vector<std::pair<std::string, std::string>> form_pairs(std::string_view body) {
    // Decodes one name or value; a '%' not followed by two hex digits is kept as it is, so "%zz"
    // stays "%zz" while "a%2Bb" gives "a+b".
    const auto decode = [](std::string_view text) {
        std::string out;
        for (std::size_t i = 0; i < text.size(); ++i) {
            const auto hex = [](char c) {
                if (c >= '0' && c <= '9') return c - '0';
                if (c >= 'a' && c <= 'f') return c - 'a' + 10;
                if (c >= 'A' && c <= 'F') return c - 'A' + 10;
                return -1;
            };
            if (text[i] == '+') {
                out.push_back(' ');
            } else if (text[i] == '%' && i + 2 < text.size() && hex(text[i + 1]) >= 0 &&
                       hex(text[i + 2]) >= 0) {
                out.push_back(static_cast<char>(hex(text[i + 1]) * 16 + hex(text[i + 2])));
                i += 2;
            } else {
                out.push_back(text[i]);
            }
        }
        return out;
    };
    std::vector<std::pair<std::string, std::string>> out;
    while (!body.empty()) {
        // find gives npos for the last pair, which the min turns into the end of the body.
        const std::size_t end = std::min(body.find('&'), body.size());
        const std::string_view pair = body.substr(0, end);
        // Drops the pair and its '&'; on the last pair end + 1 is past the end, so it is clamped.
        body.remove_prefix(std::min(end + 1, body.size()));
        // Empty pairs from "&&" or a trailing '&' are skipped: "a=1&&b" gives (a,"1") and (b,""),
        // a pair without '=' having an empty value.
        if (pair.empty()) continue;
        const std::size_t equals = std::min(pair.find('='), pair.size());
        out.emplace_back(decode(pair.substr(0, equals)),
                         decode(pair.substr(std::min(equals + 1, pair.size()))));
    }
    return out;
}

}  // namespace

// Every reply made through here is counted in the panel's sent bytes and marked not to be cached.
void reply(httplib::Response& res, LivePanel& live, int status, std::string body,
           const char* type) {
    live.count_sent(body.size());
    res.status = status;
    res.set_header("Cache-Control", "no-cache");
    res.set_content(std::move(body), type);
}

// Every handler keeps `live` by reference, so the LivePanel must outlive the server.
void add_routes(httplib::Server& server, LivePanel& live) {
    for (const LiveAsset& asset : live_assets()) {
        const std::string_view name = asset.name;
        std::string path = "/";
        // index.html is served at the root path only; every other asset at "/" followed by its
        // name.
        if (name != "index.html") path.append(name);  // appended: GCC 12 warns falsely on "/" + s
        server.Get(path, [&live, asset](const httplib::Request&, httplib::Response& res) {
            reply(res, live, 200,
                  std::string(reinterpret_cast<const char*>(asset.data), asset.size),
                  content_type(asset.name));
        });
    }

    // The page's event stream: the whole panel first, then one event per period in which
    // something changed, nothing otherwise. A page that fell behind is sent the whole panel
    // again; one that takes nothing for the server's write timeout is dropped.
    server.Get("/events", [&live](const httplib::Request&, httplib::Response& res) {
        // A null page means the feed is full; it is refused with 503, naming Feed::kMaxPages, and
        // gets no stream.
        std::shared_ptr<Feed::Page> page = live.feed().attach();
        if (!page) {
            reply(res, live, 503,
                  "too many pages open (at most " + std::to_string(Feed::kMaxPages) +
                      "): close one and reload\n",
                  "text/plain");
            return;
        }
        res.set_header("Cache-Control", "no-cache");
        // Both the provider and the release callback hold the shared page, so it stays valid until
        // the server releases the stream, which then detaches it from the feed.
        res.set_chunked_content_provider(
            "application/octet-stream",
            [&live, page](std::size_t, httplib::DataSink& sink) {
                std::string out;
                Feed::Batch batch;
                while (out.empty()) {
                    // Waiting at most a second means a page that went away is found even while the
                    // panel is idle.
                    switch (live.feed().wait(*page, batch, std::chrono::seconds(1))) {
                        case Feed::Wait::Messages:
                            out = live.events(batch);
                            break;
                        case Feed::Wait::Timeout:
                            // A page that went away is noticed here while nothing changes.
                            if (!sink.is_writable()) return false;
                            break;
                        // The page is sent the whole panel as a hello, and caught_up records the
                        // sequence number that hello reflects, so later waits resume after it.
                        case Feed::Wait::Behind: {
                            std::uint64_t seq = 0;
                            out = live.hello(seq);
                            live.feed().caught_up(*page, seq);
                            break;
                        }
                        case Feed::Wait::Closed:
                            return false;
                    }
                }
                // Counted here because stream chunks do not go through reply; a failed write
                // returns false and ends the stream.
                live.count_sent(out.size());
                return sink.write(out.data(), out.size());
            },
            [&live, page](bool) { live.feed().detach(page); });
    });

    // The whole panel as the renderer draws it now (the page is sent its pictures on the event
    // stream).
    server.Get(R"(/picture/(.+)\.png)",
               [&live](const httplib::Request& req, httplib::Response& res) {
                   std::string png;
                   // The name is the regex's first capture, between "/picture/" and ".png"; an
                   // unknown name gives 404.
                   if (!live.picture(req.matches[1], png)) {
                       reply(res, live, 404, "no such picture\n", "text/plain");
                       return;
                   }
                   reply(res, live, 200, std::move(png), "image/png");
               });

    server.Get("/help", [&live](const httplib::Request& req, httplib::Response& res) {
        // Panel coordinates, bounded to the signed 16-bit range.
        const int x = whole(req, "x", -32768, 32767), y = whole(req, "y", -32768, 32767);
        reply(res, live, 200, help_message(live.help_at(x, y)), "application/json");
    });

    server.Post("/mouse", [&live](const httplib::Request& req, httplib::Response& res) {
        // A missing kind is empty, not "move", so it throws like any unknown kind; only down, move
        // and up are taken.
        const std::string kind = req.get_param_value("kind");
        MouseInput input{MouseInput::Kind::Move, whole(req, "x", -32768, 32767),
                         whole(req, "y", -32768, 32767)};
        if (kind == "down")
            input.kind = MouseInput::Kind::Down;
        else if (kind == "up")
            input.kind = MouseInput::Kind::Up;
        else if (kind != "move")
            throw std::invalid_argument("kind is down, move or up");
        live.mouse(input);
        // No content: the reply only acknowledges the input.
        res.status = 204;
    });

    // One variable or more: key=K&value=V, repeated; set in order up to the first refused.
    server.Post("/variable", [&live](const httplib::Request& req, httplib::Response& res) {
        std::vector<std::string> keys, values;
        // The pairs come in the body, as a form sends them, or else in the query.
        std::string_view form = req.body;
        if (form.empty() && req.target.find('?') != std::string::npos)
            form = std::string_view(req.target).substr(req.target.find('?') + 1);
        // Keys and values are paired by position among their own kind:
        // "key=a&value=1&key=b&value=2" sets a to 1, then b to 2. Other names are ignored.
        for (auto& [name, value] : form_pairs(form)) {
            if (name == "key") keys.push_back(std::move(value));
            if (name == "value") values.push_back(std::move(value));
        }
        if (keys.empty() || values.size() != keys.size())
            throw std::invalid_argument("give key=VARIABLE&value=VALUE, as many pairs as wanted");
        for (std::size_t i = 0; i < keys.size(); ++i) {
            const std::string& key = keys[i];
            // A non-empty string is the panel's reason for refusing; the variables set before it
            // stay set.
            const std::string error = live.set_variable(key, values[i]);
            if (!error.empty()) {
                reply(res, live, 400, key + ": " + error + "\n", "text/plain");
                return;
            }
        }
        res.status = 204;
    });

    // Opens or closes a window of the panel file by its index.
    server.Post("/window", [&live](const httplib::Request& req, httplib::Response& res) {
        const std::string open = req.get_param_value("open");
        // Anything but "0" or "1", a missing parameter included, is a bad request.
        if (open != "0" && open != "1") throw std::invalid_argument("open is 1 or 0");
        const std::string error = live.set_window(
            host::parse_whole(req.get_param_value("index"), 0, 0xFFFF), open == "1");
        if (!error.empty()) {
            reply(res, live, 400, error + "\n", "text/plain");
            return;
        }
        res.status = 204;
    });

    server.Post("/control", [&live](const httplib::Request& req, httplib::Response& res) {
        const std::string action = req.get_param_value("action");
        // Each pair of opposite actions shares one call with a flag; "day" and "night" go through
        // render::parse_light.
        if (action == "pause" || action == "resume")
            live.pause(action == "pause");
        else if (action == "simulation-on" || action == "simulation-off")
            live.simulate(action == "simulation-on");
        else if (action == "step")
            live.step();
        else if (action == "day" || action == "night")
            live.set_light(render::parse_light(action));
        else
            throw std::invalid_argument(
                "action is pause, resume, step, day, night, simulation-on or simulation-off");
        res.status = 204;
    });

    // These register the remaining routes on the same server and panel.
    add_layout_routes(server, live);
    add_recording_routes(server, live);
    add_inspect_routes(server, live);

    // The page has no icon; saying so keeps the browser's log clean.
    server.Get("/favicon.ico",
               [](const httplib::Request&, httplib::Response& res) { res.status = 204; });

    server.Get("/stats", [&live](const httplib::Request&, httplib::Response& res) {
        // Sent with set_content rather than reply, so these bytes are not counted in sent_bytes
        // and no Cache-Control header is set.
        res.set_content(stats_message(live.stats()), "application/json");
    });

    // A request the handlers refuse (a missing or malformed parameter) says why.
    server.set_exception_handler(
        [&live](const httplib::Request&, httplib::Response& res, std::exception_ptr error) {
            std::string why = "bad request";
            // Rethrowing is how the stored exception's message is read; anything not derived from
            // std::exception keeps "bad request".
            try {
                std::rethrow_exception(error);
            } catch (const std::exception& e) {
                why = e.what();
            } catch (...) {
            }
            reply(res, live, 400, why + "\n", "text/plain");
        });
}

namespace {

json::Value state_json(const LiveState& state) {
    // rate carries kUpdatesPerSecond alongside the changing state.
    return {{"paused", state.paused},
            {"simulation", state.simulation},
            {"light", render::to_string(state.light)},
            {"rate", kUpdatesPerSecond}};
}

// size is the WebP's byte count; the bytes themselves are not in the JSON.
json::Value patch_json(const Patch& patch) {
    return {{"key", patch.key},
            {"v", patch.version},
            {"x", patch.x},
            {"y", patch.y},
            {"w", patch.width},
            {"h", patch.height},
            {"size", patch.webp.size()},
            {"over", patch.over}};
}

json::Value var_json(const VariableValue& var) {
    // label, readers and units appear only when known, units only when non-empty.
    json::Value out = {{"key", var.key}, {"value", json::optional_number(var.value)}};
    if (var.label) out["label"] = *var.label;
    if (var.readers) out["readers"] = *var.readers;
    if (var.units && !var.units->empty()) out["units"] = *var.units;
    return out;
}

json::Value log_json(const LogEntry& entry) {
    json::Value out = {{"tick", entry.tick}};
    // One branch per log kind, chosen at compile time; the final else takes the kind with text and
    // gauge, and any other alternative of the variant would land there too.
    std::visit(
        [&](const auto& what) {
            using T = std::decay_t<decltype(what)>;
            if constexpr (std::is_same_v<T, host::ClickRecord>) {
                out["kind"] = "click";
                out["gauge"] = what.alias;
                out["x"] = what.x;
                out["y"] = what.y;
                out["hit"] = what.hit;
            } else if constexpr (std::is_same_v<T, host::KeyEvent>) {
                out["kind"] = "key";
                out["id"] = json::hex(what.id);
                out["value"] = what.value;
            } else if constexpr (std::is_same_v<T, host::WindowCall>) {
                out["kind"] = "window";
                out["call"] = host::to_string(what.call);
                out["ident"] = what.ident;
                out["result"] = what.result;
            } else if constexpr (std::is_same_v<T, host::NamedWrite>) {
                out["kind"] = "named";
                out["id"] = what.id;
                // An empty name is sent as null.
                out["name"] = what.name.empty() ? json::Value() : json::Value(what.name);
                out["value"] = what.value;
            } else {
                out["kind"] = "note";
                out["text"] = what.text;
                if (!what.gauge.empty()) out["gauge"] = what.gauge;
            }
        },
        entry.what);
    // count is written only above 1.
    if (entry.count > 1) out["count"] = entry.count;
    return out;
}

// Maps each item with to_json, keeping order; an empty range gives an empty array, not null.
template <class Range, class Function>
json::Value array_of(const Range& items, Function to_json) {
    json::Value out = json::Value::array();
    for (const auto& item : items) out.push_back(to_json(item));
    return out;
}

}  // namespace

std::string tick_message(const Changes& changes) {
    return json::write({
        {"type", "tick"},
        {"tick", changes.tick},
        {"state", state_json(changes.state)},
        {"windows",
         array_of(changes.windows,
                  [](const WindowChange& w) {
                      return json::Value{{"index", w.index}, {"ident", w.ident}, {"open", w.open}};
                  })},
        {"log", array_of(changes.log, log_json)},
        {"vars", array_of(changes.vars, var_json)},
    });
}

std::string patch_message(const Patch& patch) {
    return json::write(patch_json(patch));
}

// Splices patches into an already written tick message by cutting its last closing brace:
// `{"type":"tick"}` with patch P gives `{"type":"tick","patches":[P]}`. The tick must end with
// '}', and each patch string is inserted as it stands.
std::string tick_event(const std::string& tick, const std::vector<const std::string*>& patches) {
    std::string out = tick.substr(0, tick.rfind('}'));
    out += ",\"patches\":[";
    for (std::size_t i = 0; i < patches.size(); ++i) {
        if (i > 0) out += ',';
        out += *patches[i];
    }
    out += "]}";
    return out;
}

// Frames one event: two 4-byte big-endian lengths, the JSON's and the sum of the pictures', then
// the JSON and the pictures back to back. A 300-byte JSON starts the frame with 00 00 01 2C.
std::string frame(const std::string& json, const std::vector<const std::string*>& pictures) {
    std::size_t picture_bytes = 0;
    for (const std::string* p : pictures) picture_bytes += p->size();
    std::string out;
    out.reserve(8 + json.size() + picture_bytes);
    for (const std::size_t n : {json.size(), picture_bytes})
        for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((n >> shift) & 0xFF);
    out += json;
    for (const std::string* p : pictures) out += *p;
    return out;
}

std::string hello_message(const Hello& hello) {
    const render::PanelConfig& config = *hello.config;
    json::Value windows = json::Value::array();
    // open comes from hello.open at the same index, starts_open from the panel file's window
    // section.
    for (std::size_t w = 0; w < config.windows.size(); ++w) {
        const render::WindowSection& window = config.windows[w];
        windows.push_back({{"index", w},
                           {"ident", window.ident},
                           {"name", window.name},
                           {"x", window.x},
                           {"y", window.y},
                           {"w", window.width},
                           {"h", window.height},
                           {"open", hello.open[w] != 0},
                           {"starts_open", window.open}});
    }
    json::Value gauges = array_of(*hello.gauges, [&](const render::GaugeBox& box) {
        // A gauge's module and gauge name are found through its window and line indices in the
        // config and sent as "module!gauge".
        const render::GaugeLine& line = config.windows[box.window].gauges[box.line];
        return json::Value{{"alias", box.gauge->alias()},
                           {"gauge", line.module + "!" + line.gauge},
                           {"window", box.window},
                           {"x", box.x},
                           {"y", box.y},
                           {"w", box.width},
                           {"h", box.height},
                           {"own_w", box.own_width},
                           {"own_h", box.own_height}};
    });
    // The whole panel goes as the hello's single patch.
    return json::write({
        {"type", "hello"},
        {"tick", hello.tick},
        {"state", state_json(hello.state)},
        {"width", hello.width},
        {"height", hello.height},
        {"windows", std::move(windows)},
        {"gauges", std::move(gauges)},
        {"vars", array_of(hello.vars, var_json)},
        {"log", array_of(*hello.log, log_json)},
        {"patches", json::Value::array({patch_json(hello.panel)})},
    });
}

namespace {

// The page's name for a mouse area's cursor; null for a number the framework does not name.
json::Value cursor_json(CURSOR_TYPE cursor) {
    // cursor_name gives null for a cursor it does not name, which becomes JSON null.
    const char* name = host::cursor_name(cursor);
    return name ? json::Value(name) : json::Value();
}

}  // namespace

std::string help_message(const std::optional<HelpAt>& help) {
    // No help at the point gives an empty object; empty strings and a zero help_id go out as null.
    if (!help) return "{}";
    const auto text_or_null = [](const std::string& s) {
        return s.empty() ? json::Value() : json::Value(s);
    };
    return json::write({
        {"gauge", text_or_null(help->alias)},
        {"help_id", help->help_id ? json::Value(json::hex(help->help_id)) : json::Value()},
        {"help_name", help->help_name ? json::Value(help->help_name) : json::Value()},
        {"tooltip", text_or_null(help->tooltip)},
        {"cursor", help->cursor ? cursor_json(*help->cursor) : json::Value()},
    });
}

std::string stats_message(const LiveStats& stats) {
    return json::write({
        {"uptime", stats.uptime},
        {"ticks", stats.ticks},
        {"updates", stats.updates},
        {"late_ticks", stats.late_ticks},
        {"busy_seconds", stats.busy_seconds},
        {"messages", stats.messages},
        {"message_bytes", stats.message_bytes},
        {"encoded_bytes", stats.encoded_bytes},
        {"sent_bytes", stats.sent_bytes},
        {"panel_version", stats.panel_version},
        {"pictures", stats.pictures},
        {"pages", stats.pages},
        {"overflows", stats.overflows},
        {"merged", stats.merged},
        {"reads_not_kept", stats.reads_not_kept},
    });
}

}  // namespace panelrun
