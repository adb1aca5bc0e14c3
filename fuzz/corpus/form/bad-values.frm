object Form1: TForm1
  BorderIcons = [biSystemMenu,
  Left = $7FFFFFFF
  Top = -$80000000
  Tag = 99999999999
end
