// contentgen: writes the program's data folders (text, graph, sound, video)
// from the sources in content/, after checking them; `contentgen icons` writes
// the program's desktop icon.

#include "art.h"
#include "click_sound.h"
#include "clips.h"
#include "content_sources.h"
#include "icons.h"
#include "text_output.h"
#include "typeset.h"
#include "validate.h"
#include "validate_media.h"
#include "validate_promises.h"
#include "wave_file.h"

#include "content/data_files.h"
#include "platform/error.h"
#include "platform/freetype/screen_fonts.h"

#include <array>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <span>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;
using contentgen::MediaKind;

enum class Strictness {
    Strict, // any problem stops the generator before it writes
    AllowIncomplete, // problems are warnings; for packs still being written
};

// What to write: everything, only the text folder, or everything but the
// clips (quick to make again while texts or pictures are being edited).
enum class Parts {
    All,
    TextsOnly,
    NoClips,
};

struct Options {
    Strictness strictness { Strictness::Strict };
    Parts parts { Parts::All };
    std::string content_dir;
    std::string out_dir;
};

// Extensions of what the generator writes; older files of these kinds are
// removed first so that nothing stale survives in the data folders.
constexpr std::array<std::string_view, 7> generated_extensions { ".txt", ".inf", ".hl", ".bmp", ".wav",
    ".avi", ".rmf" };
constexpr std::array<std::string_view, 4> data_folders { content::TextFolder, content::GraphFolder,
    content::SoundFolder, content::VideoFolder };

void usage()
{
    std::cerr
        << "usage: contentgen [--allow-incomplete] [--texts-only | --no-clips] <content_dir> <out_dir>\n"
           "       contentgen icons <icon_dir>\n"
           "       contentgen window-icon <header>\n"
           "  Checks the sources in content_dir and writes text/, graph/, sound/ and video/ into out_dir.\n"
           "  --allow-incomplete  report problems as warnings and write anyway\n"
           "  --texts-only  write only text/ (pages, index, atlas descriptions)\n"
           "  --no-clips  write everything but the clips of video/\n"
           "  icons  writes the desktop icon as a hicolor theme tree (<n>x<n>/apps/, scalable/apps/)\n"
           "  window-icon  writes the window's icon as a C++ header of pixels\n";
}

bool parse_options(int argc, char** argv, Options& options)
{
    std::vector<std::string> folders;
    for (int i = 1; i < argc; ++i) {
        std::string_view const argument = argv[i];
        if (argument == "--allow-incomplete")
            options.strictness = Strictness::AllowIncomplete;
        else if (argument == "--texts-only")
            options.parts = Parts::TextsOnly;
        else if (argument == "--no-clips")
            options.parts = Parts::NoClips;
        else if (argument.starts_with("-"))
            return false;
        else
            folders.emplace_back(argument);
    }
    if (folders.size() != 2)
        return false;
    options.content_dir = folders[0];
    options.out_dir = folders[1];
    return true;
}

void write_file(const fs::path& path, std::span<const char> bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out)
        throw platform::Error("Writing " + path.string() + " failed");
}

void prepare_folder(const fs::path& dir)
{
    fs::create_directories(dir);
    for (auto const& entry : fs::directory_iterator(dir)) {
        if (!entry.is_regular_file())
            continue;
        std::string const extension = entry.path().extension().string();
        for (auto const generated : generated_extensions) {
            if (extension == generated)
                fs::remove(entry.path());
        }
    }
}

void prepare_folders(const fs::path& out)
{
    for (auto const folder : data_folders)
        prepare_folder(out / folder);
}

void write_texts(const contentgen::ContentSources& sources, const fs::path& text_dir)
{
    for (auto const& page : sources.pages) {
        std::string const bytes = contentgen::to_cp1251_crlf(page.lines);
        write_file(text_dir / page.name, bytes);
    }
    std::string const search = contentgen::search_file_text(sources.index);
    write_file(text_dir / content::IndexFile, search);
    for (auto const& atlas : sources.atlas) {
        std::string const bytes = contentgen::to_cp1251_crlf(contentgen::atlas_description(atlas, sources));
        write_file(text_dir / content::atlas_file_name(atlas.region), bytes);
    }
}

void write_pictures(const contentgen::ContentSources& sources, const fs::path& graph_dir)
{
    std::string const folder = graph_dir.string() + "/";
    contentgen::write_screen_art(folder);
    for (auto const& item : sources.media) {
        if (item.kind == MediaKind::Picture)
            contentgen::write_illustration(folder, item.file, item.subject);
    }
}

void write_click(const fs::path& sound_dir)
{
    auto const wav = contentgen::encode_wav(contentgen::synthesize_click());
    write_file(
        sound_dir / content::ClickFile, std::span(reinterpret_cast<const char*>(wav.data()), wav.size()));
}

// The title clip and every clip of the media list, shared between two workers.
void write_clips(const contentgen::ContentSources& sources, const fs::path& video_dir)
{
    struct Job {
        std::string path;
        std::string subject; // empty for the title clip
        std::string work_name;
    };
    std::vector<Job> jobs { { (video_dir / content::IntroClipFile).string(), {}, "title" } };
    for (auto const& item : sources.media) {
        if (item.kind == MediaKind::Clip)
            jobs.push_back(
                { (video_dir / item.file).string(), item.subject, fs::path(item.file).stem().string() });
    }
    constexpr std::size_t worker_count = 2;
    std::array<std::string, worker_count> failures;
    {
        std::vector<std::jthread> workers;
        for (std::size_t w = 0; w < worker_count; ++w) {
            workers.emplace_back([&, w] {
                try {
                    for (std::size_t i = w; i < jobs.size(); i += worker_count) {
                        if (jobs[i].subject.empty())
                            contentgen::write_title_clip(jobs[i].path, sources.pronunciations);
                        else
                            contentgen::write_technique_clip(
                                jobs[i].path, jobs[i].subject, jobs[i].work_name, sources.pronunciations);
                    }
                } catch (const std::exception& error) {
                    failures[w] = error.what();
                }
            });
        }
    }
    for (auto const& failure : failures) {
        if (!failure.empty())
            throw platform::Error(failure);
    }
}

}

int main(int argc, char** argv)
{
    if (argc >= 2 && (std::string_view(argv[1]) == "icons" || std::string_view(argv[1]) == "window-icon")) {
        if (argc != 3) {
            usage();
            return 2;
        }
        try {
            if (std::string_view(argv[1]) == "icons")
                contentgen::write_icons(argv[2]);
            else
                contentgen::write_window_icon(argv[2]);
            return 0;
        } catch (const std::exception& error) {
            std::cerr << "contentgen: " << error.what() << '\n';
            return 2;
        }
    }
    Options options;
    if (!parse_options(argc, argv, options)) {
        usage();
        return 2;
    }
    try {
        auto const font = platform::freetype::load_screen_font(platform::freetype::ScreenFace::Caption);
        auto const sources = contentgen::load_content(options.content_dir, font);
        auto problems = contentgen::validate_content(sources, font);
        for (auto& problem : contentgen::validate_media(sources))
            problems.push_back(std::move(problem));
        for (auto& problem : contentgen::validate_captions(sources, contentgen::illustration_caption_lines))
            problems.push_back(std::move(problem));
        for (auto& problem : contentgen::validate_narration(sources))
            problems.push_back(std::move(problem));
        for (auto& problem : contentgen::validate_point_promises(sources))
            problems.push_back(std::move(problem));
        for (auto& problem : contentgen::validate_points_on_maps(sources))
            problems.push_back(std::move(problem));
        for (auto& problem : contentgen::validate_clip_promises(sources))
            problems.push_back(std::move(problem));
        bool const strict = options.strictness == Strictness::Strict;
        for (auto const& problem : problems)
            std::cerr << (strict ? "error: " : "warning: ") << contentgen::format_problem(problem) << '\n';
        if (strict && !problems.empty()) {
            std::cerr << "contentgen: " << problems.size() << " problem(s) in " << options.content_dir
                      << "; nothing written\n";
            return 1;
        }

        fs::path const out(options.out_dir);
        if (options.parts == Parts::TextsOnly) {
            prepare_folder(out / content::TextFolder);
            write_texts(sources, out / content::TextFolder);
            std::cout << "contentgen: " << sources.pages.size() << " pages, "
                      << contentgen::search_lines(sources.index).size() << " index entries and "
                      << sources.atlas.size() << " atlas descriptions written to " << options.out_dir << '\n';
            return 0;
        }
        if (options.parts == Parts::All) {
            prepare_folders(out);
        } else {
            // The clips already there stay, as they were last made.
            for (auto const folder : data_folders) {
                if (folder != content::VideoFolder)
                    prepare_folder(out / folder);
            }
        }
        write_texts(sources, out / content::TextFolder);
        write_pictures(sources, out / content::GraphFolder);
        write_click(out / content::SoundFolder);
        if (options.parts == Parts::All)
            write_clips(sources, out / content::VideoFolder);

        std::size_t pictures = 0;
        for (auto const& item : sources.media)
            pictures += item.kind == MediaKind::Picture ? 1 : 0;
        std::cout << "contentgen: " << sources.pages.size() << " pages, "
                  << contentgen::search_lines(sources.index).size() << " index entries, "
                  << sources.atlas.size() << " atlas descriptions, " << pictures << " pictures, "
                  << sources.media.size() - pictures
                  << (options.parts == Parts::All ? " clips and the title clip" : " clips (not made again)")
                  << " written to "
                  << options.out_dir << '\n';
        return 0;
    } catch (const std::exception& error) {
        std::cerr << "contentgen: " << error.what() << '\n';
        return 2;
    }
}
