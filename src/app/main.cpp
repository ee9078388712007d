// The program's entry point. The screen modes come with the text-window kit;
// until then it only says how it is used.
#include <cstdio>

int main()
{
    std::fputs("usage: kestrova [build]\n"
               "  kestrova        extract every photo of the first album (*.ALB) here\n"
               "  kestrova build  open the Photo Album Builder on the *.GIF files here\n",
               stdout);
    return 0;
}
