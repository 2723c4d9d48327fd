#include "app/command_line.h"

#ifndef VELMORA_VERSION
#error "VELMORA_VERSION comes from the project version in CMakeLists.txt"
#endif

namespace {

constexpr std::string_view program_name = "velmora";
constexpr std::string_view data_option = "--data";

CommandLine failure(std::string message)
{
    CommandLine result;
    result.action = CommandLine::Action::Fail;
    result.error
        = std::string(program_name) + ": " + message + "; справка: " + std::string(program_name) + " --help";
    return result;
}

}

CommandLine parse_command_line(std::span<const std::string_view> arguments)
{
    CommandLine result;
    bool options_ended = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        std::string_view const argument = arguments[i];
        if (options_ended)
            return failure("лишний аргумент «" + std::string(argument) + "»");
        if (argument == "--") {
            options_ended = true;
            continue;
        }
        if (argument == "--help" || argument == "-h") {
            result.action = CommandLine::Action::ShowHelp;
            return result;
        }
        if (argument == "--version") {
            result.action = CommandLine::Action::ShowVersion;
            return result;
        }
        if (argument == "--window") {
            result.window = true;
            continue;
        }
        std::optional<std::string_view> folder;
        if (argument == data_option) {
            if (i + 1 == arguments.size())
                return failure("у параметра «--data» нет папки");
            folder = arguments[++i];
        } else if (argument.starts_with("--data=")) {
            folder = argument.substr(data_option.size() + 1);
        }
        if (folder) {
            if (folder->empty())
                return failure("у параметра «--data» пустая папка");
            result.data_folder = std::string(*folder);
            continue;
        }
        if (argument.starts_with("-"))
            return failure("неизвестный параметр «" + std::string(argument) + "»");
        return failure("лишний аргумент «" + std::string(argument) + "»");
    }
    return result;
}

std::string help_text(std::string_view installed_data)
{
    std::string const installed = installed_data.empty()
        ? std::string("установленные данные программы")
        : "установленные данные, " + std::string(installed_data);
    return "Использование: velmora [ПАРАМЕТР]...\n"
           "Вельмора — мультимедийный справочник по массажу: главы со ссылками на рисунки\n"
           "и видео, указатель ключевых слов, атлас тела, печать страницы.\n"
           "\n"
           "Параметры:\n"
           "  --window        открыть в окне, а не на весь экран (Alt+Enter переключает)\n"
           "  --data=ПАПКА    читать данные из ПАПКИ, в которой лежат graph/, text/\n"
           "                  и sound/ (можно и «--data ПАПКА»)\n"
           "  -h, --help      показать эту справку и выйти\n"
           "  --version       показать версию и выйти\n"
           "  --              конец параметров\n"
           "\n"
           "Папка данных ищется в таком порядке:\n"
           "  1. папка из --data;\n"
           "  2. папка из переменной окружения VELMORA_DATA;\n"
           "  3. "
        + installed
        + ";\n"
          "  4. текущая папка, если в ней есть graph/, text/ и sound/ (так запускается\n"
          "     программа из папки сборки, не установленная).\n"
          "Если данных нет ни в одной, файлы ищутся в текущей папке. Видео берётся\n"
          "из папки video/ вставленного диска, на котором есть video/1.rmf, иначе\n"
          "из папки video/ в папке данных.\n"
          "\n"
          "Переменные окружения:\n"
          "  VELMORA_DATA     папка данных\n"
          "  XDG_CACHE_HOME   где хранится указатель поиска (~/.cache/velmora/)\n"
          "  VELMORA_SCALING  sharp (по умолчанию) — заполнить экран, сохранив пропорции;\n"
          "                   whole — наибольшее целое кратное, простыми копиями точек\n"
          "  VELMORA_DEBUG    отладочные сообщения по темам через запятую:\n"
          "                   media, print, input, startup, search\n"
          "\n"
          "Код выхода: 0 — работа завершена; 1 — программа не смогла запуститься (нет\n"
          "файла или папки данных, нет дисплея); 2 — ошибка в параметрах.\n"
          "\n"
          "Подробнее: man velmora\n";
}

std::string version_text()
{
    return "Вельмора (velmora) " VELMORA_VERSION "\n";
}
